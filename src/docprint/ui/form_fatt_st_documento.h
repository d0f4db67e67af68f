#pragma once

// Page "Documento" of the printing dialog: its controls, made for the dialog, which connects
// them and reads them.

#include <QStringList>

#include <functional>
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

/// The page with its controls in d, placed for the dialog's mode; parent owns it.
QWidget* CreaPaginaDocumento(QWidget* parent, ControlliDocumento& d, int modo);
/// The captions and hints that follow the document type and the portal setting: "Invio pec"
/// or "Portale", "Cliente" or "Fornitore".
void ImpostaTestiComandi(int tipo, bool portale, QPushButton* pec, QPushButton* cliente);
/// One radio button a series name in the group " Bollettario ", the group shown only for two
/// or more; serie checked. cambiata runs when the user chooses another series: a click on the
/// series already chosen is no new choice.
std::vector<QRadioButton*> CreaRadioSerie(QGroupBox* gruppo, const QStringList& nomi, int serie,
                                          const std::function<void()>& cambiata);

}  // namespace docprint::ui
