#pragma once

// The notes window: edits an element's note, or shows its warning read-only.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace archive {
struct RecArchivio;
}

namespace archive::ui {

/// The notes window's state kept for the program's lifetime.
struct StatoArNote {
    /// The editor's zoom in percent at the last closing; 0 = never opened.
    int zoom = 0;
};

StatoArNote& statoArNote();

/// The default phrases table of the archive's notes: "TabNote_" + three-digit archive
/// number + company suffix, a table of the user's system folder.
QString TabellaFrasiNote(const RecArchivio& arc);

/// The file "Copia in" writes and "Incolla da" reads, in the exchange folder.
QString FileAppuntiNote();

class TFormArNote : public QDialog {
    Q_OBJECT
public:
    /// avviso: read-only, with the two warning labels and only "Chiudi".
    TFormArNote(const QString& titolo, const QStringList& righe, bool avviso, int zoom,
                QWidget* parent = nullptr);

    QStringList righe() const;
    /// The table the phrases button picks from (ScegliValoreTabLoc); without one the button
    /// is disabled.
    void impostaTabellaFrasi(const QString& tabella);
    /// Prints the editor's text as the document "Stampa".
    void stampaSu(QPrinter& stampante);
    bool salvato() const { return m_salvato; }
    bool modificato() const { return m_modificato; }
    int zoom() const { return m_zoom; }
    /// Esc leaves as "Annulla" does, through the question on unsaved changes.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void impostaModificato(bool modificato);
    void applicaZoom();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void SpeedButton2Click();

    QString m_titolo;
    bool m_avviso = false;
    bool m_salvato = false;
    bool m_modificato = false;
    bool m_confermato = false;
    int m_zoom = 100;
    int m_puntiBase = 0;
    QString m_tabellaFrasi;
    QPlainTextEdit* m_NuovoRichEdit = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QPushButton* m_BitBtn1 = nullptr;
    QPushButton* m_BitBtn2 = nullptr;
    QPushButton* m_BitBtn3 = nullptr;
    QPushButton* m_BitBtn4 = nullptr;
    QPushButton* m_BitBtn5 = nullptr;
    QPushButton* m_SpeedButton2 = nullptr;
    QPushButton* m_Button_Ingr = nullptr;
    QPushButton* m_Button_Ridc = nullptr;
};

/// Shows the warning or lets the user edit the note of internal code n (kinds as
/// AggiungiTestoNota; 1, 2 and 3 save without a window). The editor opens at the zoom it
/// had when last closed (statoArNote()). True when the note was saved;
/// notaRiassunto then holds the new summary, trimmed, else the note-field text. A failed
/// save is shown and answers false.
bool ApriNote(const QString& descrizione, const QString& testoCampo, const QString& testoAggiunto,
              bool avviso, int tipo, std::int32_t n, const RecArchivio* arc,
              QString* notaRiassunto = nullptr);

}  // namespace archive::ui
