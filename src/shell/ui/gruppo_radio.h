#pragma once

// The windows' radio group: a framed list of radio buttons with one selection.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace shell::ui {

/// A framed list of radio buttons with one selected item, in one or more columns.
/// Buttons are named after the group: objectName() + "_" + index.
class GruppoRadio : public QGroupBox {
    Q_OBJECT
public:
    explicit GruppoRadio(const QString& titolo, QWidget* parent = nullptr);

    /// Rebuilds the buttons; no item is selected afterwards.
    void setVoci(const QStringList& voci);
    QStringList voci() const { return m_voci; }
    int conteggio() const { return int(m_voci.size()); }
    /// -1 when none; a value beyond the last item selects the last.
    int indice() const { return m_indice; }
    void setIndice(int indice);
    void setColonne(int colonne);
    int colonne() const { return m_colonne; }
    QRadioButton* pulsante(int i) const;
    /// Gives the focus to the chosen item (the first when none), so the arrows move the choice.
    void prendiFuoco();

signals:
    /// On every change of the selection, by the user or by setIndice.
    void indiceCambiato(int indice);

private:
    void disponi();

    QStringList m_voci;
    std::vector<QRadioButton*> m_pulsanti;
    QButtonGroup* m_gruppo;
    QGridLayout* m_griglia;
    int m_indice = -1;
    int m_colonne = 1;
};

}  // namespace shell::ui
