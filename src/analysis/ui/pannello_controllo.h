#pragma once

// The search window's check of document numbers: its kind, prefix and suffix, the highest
// number to check and the results box.

class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;

namespace report {
class Griglia;
}

namespace analysis::ui {

/// The box " Controllo progressione numero documenti " and what its controls do.
class PannelloControlloNumeri {
public:
    /// Builds the box as a child of finestra; the results box reports its double clicks to
    /// filtro, which passes them to doppioClic.
    QGroupBox* crea(QWidget* finestra, QObject* filtro);
    /// "Max N.doc" hidden for "Prefisso/Suffisso"; prefix and suffix of the chosen kind, over
    /// what was typed. The tags end with the document archive's current year.
    void aggiornaTesti();
    /// The check over the result rows 1..conteggio; its lines go to the results box.
    void controlla(report::Griglia& griglia, int conteggio);
    /// A double click on the results shows them in the text viewer; true when it was one.
    bool doppioClic(QObject* oggetto, QEvent* evento);

    QGroupBox* box = nullptr;
    QRadioButton* vendite = nullptr;
    QRadioButton* acquisti = nullptr;
    QRadioButton* prefissoSuffisso = nullptr;
    QPushButton* pulsante = nullptr;  ///< "Controlla"

private:
    QLineEdit* m_prefisso = nullptr;
    QLineEdit* m_suffisso = nullptr;
    QLabel* m_labelMax = nullptr;
    QLineEdit* m_max = nullptr;
    QTextEdit* m_risultati = nullptr;
};

}  // namespace analysis::ui
