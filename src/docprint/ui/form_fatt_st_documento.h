#pragma once

// Page "Documento" of the printing dialog: its controls, made for the dialog, which connects
// them and reads them.

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace docprint::ui {

struct ControlliDocumento {
    QRadioButton* unSolo = nullptr;
    QRadioButton* piu = nullptr;
    QSpinBox* numero = nullptr;
    QLabel* nomeCliente = nullptr;
    QLabel* label16 = nullptr;
    QSpinBox* da = nullptr;
    QSpinBox* a = nullptr;
    QLabel* label1 = nullptr;
    QLabel* label2 = nullptr;
    QComboBox* periodo = nullptr;
    QLabel* labelPer = nullptr;
    QCheckBox* soloN = nullptr;
    QLineEdit* editSoloN = nullptr;
    QPushButton* cancLista = nullptr;
    QSpinBox* anno = nullptr;
    QGroupBox* bollettario = nullptr;
    QLabel* nomeDoc = nullptr;
    QLabel* giaContabilizzato = nullptr;
    QLabel* aggiornare = nullptr;
    QCheckBox* mag = nullptr;
    QCheckBox* eco = nullptr;
    QCheckBox* sca = nullptr;
    QCheckBox* pno = nullptr;
    QCheckBox* consentiModifica = nullptr;
    QPushButton* button4 = nullptr;
    QCheckBox* senzaConferma = nullptr;
    QPushButton* contabilizza = nullptr;
    QPushButton* soloMag = nullptr;
    QLabel* label3 = nullptr;
    QSpinBox* copie = nullptr;
    QCheckBox* creaPdf = nullptr;
    QGroupBox* nonStampare = nullptr;
    QCheckBox* nps = nullptr;
    QCheckBox* nid = nullptr;
    QCheckBox* ntt = nullptr;
    QCheckBox* raggrAtt = nullptr;
    QCheckBox* raggrDef = nullptr;
    QGroupBox* edi = nullptr;
    std::vector<QRadioButton*> formati;
    QCheckBox* checkBox6 = nullptr;
    QCheckBox* checkBox8 = nullptr;
    QGroupBox* gruppoFil = nullptr;
    QPushButton* fil1 = nullptr;
    QPushButton* emailFil = nullptr;
    QPushButton* pdfInCart = nullptr;
    QCheckBox* anticipo = nullptr;  ///< page "Anticipo Fatture" may appear
};

/// The page with its controls in d; parent owns it.
QWidget* CreaPaginaDocumento(QWidget* parent, ControlliDocumento& d);

}  // namespace docprint::ui
