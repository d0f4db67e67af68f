#pragma once

// The text viewer: a text or a text file to read, print, save elsewhere or edit.

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace shell::ui {

class ContrattoFinestra;

class TFormAgg : public QDialog {
    Q_OBJECT
public:
    explicit TFormAgg(QWidget* parent = nullptr);

    enum class Lettura { Letto, Mancante, Illeggibile };
    /// Fills the memo from the file; a file that is missing or cannot be read shows
    /// "<Vuoto> " and the caption, and one that is there and cannot be read is said so.
    Lettura caricaFile(const QString& file);
    void impostaTesto(const QString& testo);
    /// Editable, no wrap, fixed-pitch font, print button: the opener's flags.
    void impostaModo(bool modificabile, bool daFile, bool senzaACapo, bool fisso, bool stampa);
    QStringList righe() const;
    bool confermato() const { return m_confermato; }

    /// Picks the file of "Salva con Nome"; tests replace it. Empty: cancelled.
    std::function<QString(const QString& cartella)> scegliFile;
    /// The print dialog of "Stampa"; tests replace it. True: print on the printer as set.
    std::function<bool(QPrinter& stampante)> dialogoStampa;

private:
    void stampa();
    void salvaConNome();

    ContrattoFinestra* m_contratto;
    bool m_confermato = false;
    QPlainTextEdit* m_memo1;
    QPushButton* m_bitBtn2Sav;
    QPushButton* m_bitBtn4St;
    QPushButton* m_buttonConNome;
    QPushButton* m_buttonApriPdf;
    QPushButton* m_bitBtn1;
};

/// Shows a text (or, daFile, the file it names) modally; true when the user confirmed with
/// "OK". An edited file that was confirmed is written back, runs of blanks made one. A file
/// to edit that is missing starts empty; one that cannot be read is only shown, and never
/// written back.
bool VisualizzaFileTesto(const QString& titolo, const QString& testo, bool modificabile,
                         bool daFile, bool senzaACapo, bool fisso, bool stampa);

}  // namespace shell::ui
