#pragma once

// "Parametri di Stampa" of the text preview: sheet, font, rules, columns and kind of print.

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

    /// The printer set-up; tests replace it (false: cancelled).
    std::function<bool(QPrinter& stampante)> dialogoImpostaStampante;

    /// AggiornaParametriAnteprima: which controls show, and their captions.
    void AggiornaParametriAnteprima();

private:
    friend bool ParametriAnteprima(report::Griglia& griglia, int primaColonna, int ultimaColonna,
                                   QString& colonne, bool sceltaModo);

    void impostaStampante();
    void spuntaTutti(bool spunta);
    QLabel* m_labelLarghezza = nullptr;
    QSpinBox* m_spinEdit2 = nullptr;
    QSpinBox* m_spinEdit3 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QCheckBox* m_checkBox4 = nullptr;
    QCheckBox* m_checkBox5 = nullptr;
    QGroupBox* m_groupBoxDividere = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    QLabel* m_labelRighe = nullptr;
    QSpinBox* m_spinEdit5 = nullptr;
    QCheckBox* m_checkBox3 = nullptr;
    QGroupBox* m_radioGroupTpSt = nullptr;
    QListWidget* m_checkListBox1 = nullptr;
    QPushButton* m_bitBtnOk = nullptr;
    QPushButton* m_bitBtnAnnulla = nullptr;
    QPushButton* m_bitBtnStampante = nullptr;
    QPushButton* m_bitBtnTutti = nullptr;
    QPushButton* m_bitBtnNessuno = nullptr;
    QSpinBox* m_spinEdit1 = nullptr;
    QSpinBox* m_spinEdit4 = nullptr;
    QPushButton* m_bitBtn4 = nullptr;
    QRadioButton* m_radioTesto = nullptr;
    QRadioButton* m_radioTabellare = nullptr;
};

/// Opens the dialog on the grid's columns and the column string; true when confirmed with
/// OK (settings and column string updated). Picking a print kind closes it at once, as
/// "Annulla" does, with only the print mode changed.
bool ParametriAnteprima(report::Griglia& griglia, int primaColonna, int ultimaColonna,
                        QString& colonne, bool sceltaModo);

}  // namespace report::ui
