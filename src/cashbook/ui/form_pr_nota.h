#pragma once

// "Prima Nota": the monthly summary sheet.

#include "base/ui/griglia_modificabile.h"

#include <QDialog>

#include <memory>

class QTableWidget;
class QToolButton;

namespace report::ui {
class GrigliaWidget;
}

namespace cashbook::ui {

class TFormPrNota : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrNota(QWidget* parent = nullptr);
    ~TFormPrNota() override;

    QTableWidget* griglia() const;
    report::ui::GrigliaWidget& grigliaDati() const { return *m_dati; }
    bool modificato() const { return m_modificato; }

    /// Loads the active month's summary and writes the headings.
    void carica();
    void IntestaRiepilogo();

    void ToolButton2Click();   // "  Apri  "
    void ToolButton3Click();   // "Personalizza"
    void ToolButton4Click();   // "Stampa"
    void ToolButton6Click();   // " Salva "
    void ToolButton12Click();  // "Azzera"
    void ToolButton7Click();   // "Cancella"
    void ToolButton8Click();   // "Calcolatrice"
    void ToolButton13Click();  // " Importa "
    void ToolButton14Click();  // "Duplica riga"
    void ToolButton11Click();  // "Annulla"
    void ToolButton10Click();  // "   Ok   "

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool salva();
    void impostaRigaTitoli();
    /// The ditto shortcuts and the check of a day or an amount.
    bool lasciaCella(const base::ui::CellaLasciata& c);

    base::ui::GrigliaModificabile* m_griglia;
    std::unique_ptr<report::ui::GrigliaWidget> m_dati;
    bool m_modificato = false;
    bool m_caricando = false;
};

/// The summary sheet of the active month; the module is checked for reading, and again
/// for modifying before each save.
void ApriRiepilogoPrimaNota();

}  // namespace cashbook::ui
