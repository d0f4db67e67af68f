#pragma once

// The find and the replace dialog of the rich-text editors; they stay open beside the text.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mail::ui {

/// What to look for, what to put in its place and how.
struct OpzioniRicerca {
    QString testo;
    QString sostituzione;
    bool paroleIntere = false;
    bool maiuscole = false;  // the letter case must match
    bool indietro = false;   // towards the start of the text
};

/// Collects the options; each key hands them to the editor through `comando`.
class TFormTrova : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Trova, Sostituisci };
    enum class Comando { TrovaSuccessivo, Sostituisci, SostituisciTutto };

    TFormTrova(Tipo tipo, const std::function<void(Comando, const OpzioniRicerca&)>& comando,
               QWidget* parent);

    /// Shows the dialog (kept open, not modal) with these options.
    void mostra(const OpzioniRicerca& opzioni);
    OpzioniRicerca opzioni() const;

private:
    void aggiornaTasti();

    std::function<void(Comando, const OpzioniRicerca&)> m_comando;
    QLineEdit* m_cerca;
    QLineEdit* m_con = nullptr;
    QCheckBox* m_paroleIntere;
    QCheckBox* m_maiuscole;
    QRadioButton* m_su = nullptr;
    QRadioButton* m_giu = nullptr;
    QPushButton* m_trova;
    QPushButton* m_sostituisci = nullptr;
    QPushButton* m_sostituisciTutto = nullptr;
};

}  // namespace mail::ui
