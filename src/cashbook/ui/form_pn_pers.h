#pragma once

// "Personalizza Dati": the dialog that edits the summary sheet's column definitions.

#include "cashbook/colonne_riepilogo.h"

#include <QDialog>

class QTableWidget;

namespace cashbook::ui {

class TFormPnPers : public QDialog {
    Q_OBJECT
public:
    explicit TFormPnPers(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }
    bool accettato() const { return m_accettato; }

    /// Headings, the three texts of each column definition and the row numbers.
    void riempiGriglia(const ColonneRiepilogoSet& colonne);
    /// The grid's texts, trimmed.
    ColonneRiepilogoSet leggiGriglia() const;

    void BitBtn1Click();      // "OK"
    void BitBtn4Click();      // "Salva su Def."
    void BitBtn3Click();      // "Carica da Def."
    void Button_inizClick();  // "Dati Iniziali"

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void larghezzeColonne();

    QTableWidget* m_griglia;
    bool m_accettato = false;
};

/// Edits ColonneRiepilogo; "Annulla" puts back the values the dialog opened with.
void ApriPersonalizzaDati();

}  // namespace cashbook::ui
