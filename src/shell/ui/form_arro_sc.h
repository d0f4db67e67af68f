#pragma once

// "Arrotondamento": the chooser of a number picture code, with an example of its effect.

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

private:
    void mostraPagina(bool decimali);
    void aggiornaInteri();
    void aggiornaDecimali();
    void chiudiCon(int codice);

    ContrattoFinestra* m_contratto;
    int m_codiceScelto = 0;
    bool m_impostando = false;
    QPushButton* m_speedButtonInteri = nullptr;
    QPushButton* m_speedButtonDecimali = nullptr;
    QStackedWidget* m_pagine = nullptr;
    QStackedWidget* m_destraInteri = nullptr;
    GruppoRadio* m_radioGroup1CifreInt = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    GruppoRadio* m_radioGroup4 = nullptr;
    GruppoRadio* m_radioGroup2CifreDec = nullptr;
    GruppoRadio* m_radioGroup3VisDec = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QLineEdit* m_edit3 = nullptr;
    QCheckBox* m_checkBoxDecimali = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
    QPushButton* m_buttonNessuno = nullptr;
    QPushButton* m_buttonDueDecimali = nullptr;
    QPushButton* m_buttonAiuto = nullptr;
};

/// The code chosen with "&OK", 0 with "Nessuno", 12 with "2 decimali"; the current code
/// when the dialog is left otherwise.
int ScegliArrotondamento(const QString& nomeCampo, int codice);

}  // namespace shell::ui
