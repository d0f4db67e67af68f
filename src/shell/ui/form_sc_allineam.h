#pragma once

// "Scelta Allineamento": an alignment with its spacing or field-name flag, in one number.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace shell::ui {

class GruppoRadio;

/// Picks an alignment, with word spacing or with the field-name flag, packed in one number.
class TFormScAllineam : public QDialog {
    Q_OBJECT
public:
    explicit TFormScAllineam(QWidget* parent = nullptr);

    void prepara(int valore, bool conSpaziatura, bool conNomeCampo);
    int valoreScelto() const;

private:
    bool m_conSpaziatura = false;
    GruppoRadio* m_radioGroup2 = nullptr;
    GruppoRadio* m_radioGroup1 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
};

/// Rewrites valore when the user confirms; true then.
bool ScegliAllineamento(int& valore, bool conSpaziatura, bool conNomeCampo);

}  // namespace shell::ui
