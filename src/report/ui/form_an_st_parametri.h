#pragma once

#include "report/griglia.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace report::ui {

/// "Parametri di Stampa": sheet, font, spacing, rules, long data and the columns of the
/// text preview, and the kind of the next print.
class TFormAnStParametri : public QDialog {
    Q_OBJECT
public:
    explicit TFormAnStParametri(QWidget* parent = nullptr);

    QLabel* LabelLarghezza;
    QSpinBox* SpinEdit1;   // portrait width
    QSpinBox* SpinEdit4;   // landscape width, in the same place
    QPushButton* BitBtn4;  // "Foglio Verticale" / "Foglio Orizzontale"
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QGroupBox* GroupBoxDividere;
    QCheckBox* CheckBox2;
    QLabel* LabelRighe;
    QSpinBox* SpinEdit5;
    QCheckBox* CheckBox3;
    QGroupBox* RadioGroup_TpSt;
    QRadioButton* RadioTesto;      // "Testo -> Word"
    QRadioButton* RadioTabellare;  // "Tabellare"
    QListWidget* CheckListBox1;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnAnnulla;
    QPushButton* BitBtnStampante;
    QPushButton* BitBtnTutti;
    QPushButton* BitBtnNessuno;

    /// The printer set-up; tests replace it (false: cancelled).
    std::function<bool(QPrinter& stampante)> dialogoImpostaStampante;

    /// AggiornaParametriAnteprima: which controls show, and their captions.
    void AggiornaParametriAnteprima();

private:
    void impostaStampante();
    void spuntaTutti(bool spunta);
};

/// Opens the dialog on the grid's columns and the column string; true when confirmed with
/// OK (settings and column string updated). Picking a print kind closes it at once, as
/// "Annulla" does, with only the print mode changed.
bool ParametriAnteprima(report::Griglia& griglia, int primaColonna, int ultimaColonna,
                        QString& colonne, bool sceltaModo);

}  // namespace report::ui
