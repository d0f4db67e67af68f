#pragma once

// "Salvataggi Dati": one backup on request, into a periodic backup folder, a free folder
// or the exchange folder shared with the maker's other programs.

#include "shell/salvataggio.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace shell::ui {

class ContrattoFinestra;
class GruppoRadio;

/// The backup dialog. The run uses the settings of this run with a few replaced for it;
/// the settings themselves are not changed.
class TFormSavPer : public QDialog {
    Q_OBJECT
public:
    explicit TFormSavPer(QWidget* parent = nullptr);

    /// Fills the controls from the settings, the last-use state and the working date.
    void imposta();
    /// What survives the dialog: the free folder of a manual backup (UltimaCartellaManuale).
    void alChiudere();

    /// "Salva": the run with this dialog's settings, then the outcome, then the dialog closes.
    void EseguiSalvataggioManuale();
    void AggiornaPulsantiSavPer();
    void AggiornaModoSavPer();
    /// The folder typed for a slot, with the new sub-folder chosen below it.
    QString CartellaSalvataggioManuale(const QString& testo) const;

    /// The exchange folder: "Tarvo/Scambio/" in the user's home folder.
    static QString cartellaScambio();
    QString NomeCartellaSalvataggio() const { return m_nomeCartella; }
    QString NomeCartellaSalvataggioData() const { return m_nomeCartellaData; }

    /// Asks for a folder starting in the given one; an empty result means cancelled.
    /// Tests replace it; by default a folder dialog.
    std::function<QString(const QString& titolo, const QString& inizio)> chiediCartella;

private:
    bool modoScambio() const;
    bool cartellePeriodiche() const;
    int slotScelto() const;
    void scegliCartella(int slot);

    ContrattoFinestra* m_contratto;
    QString m_nomeCartella;
    QString m_nomeCartellaData;
    GruppoRadio* m_radioGroup2;
    QLabel* m_label1;
    QCheckBox* m_checkBox14;
    QButtonGroup* m_slot;
    std::array<QRadioButton*, 3> m_radioButton{};
    std::array<QLineEdit*, 3> m_edit{};
    std::array<QToolButton*, 3> m_sfoglia{};
    std::array<QLabel*, 3> m_data{};
    QCheckBox* m_checkBox1;
    GruppoRadio* m_radioGroup1;
    QPushButton* m_bitBtn1;
    QPushButton* m_bitBtn3;
    QPushButton* m_bitBtn2;
};

/// Opens "Salvataggi Dati" after the access check of its module.
void ApriSalvataggioDati();

}  // namespace shell::ui
