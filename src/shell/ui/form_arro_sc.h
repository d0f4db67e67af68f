#pragma once

#include "shell/arrotondamento.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace shell::ui {

class ContrattoFinestra;
class GruppoRadio;

/// Chooses a number picture code in words, with an example of its effect.
class TFormArroSc : public QDialog {
    Q_OBJECT
public:
    explicit TFormArroSc(const QString& nomeCampo, QWidget* parent = nullptr);

    /// Presets the controls and the example number from a code.
    void impostaCodice(int codice);
    ControlliArrotondamento controlli() const;
    /// The code chosen; meaningful after the dialog was accepted.
    int codiceScelto() const { return m_codiceScelto; }
    /// Recomputes the example's result.
    void EsempioArrotondamento();

    QPushButton* SpeedButtonInteri;
    QPushButton* SpeedButtonDecimali;
    QStackedWidget* Pagine;
    GruppoRadio* RadioGroup1_CifreInt;
    QLabel* Label2;
    QLineEdit* Edit1;
    GruppoRadio* RadioGroup4;
    GruppoRadio* RadioGroup2_CifreDec;
    GruppoRadio* RadioGroup3_VisDec;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QCheckBox* CheckBoxDecimali;
    QPushButton* ButtonOk;
    QPushButton* ButtonAnnulla;
    QPushButton* ButtonNessuno;
    QPushButton* ButtonDueDecimali;
    QPushButton* ButtonAiuto;

private:
    void mostraPagina(bool decimali);
    void aggiornaInteri();
    void aggiornaDecimali();
    void chiudiCon(int codice);

    ContrattoFinestra* m_contratto;
    int m_codiceScelto = 0;
    bool m_impostando = false;
};

/// The code chosen with "&OK", 0 with "Nessuno", 12 with "2 decimali"; the current code
/// when the dialog is left otherwise.
int ScegliArrotondamento(const QString& nomeCampo, int codice);

}  // namespace shell::ui
