#pragma once

// The letters editor: a rich-text editor that fills letter models with the data of an
// archive record, prints them, saves them and mails them.

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QTextDocument;
class QTextEdit;
class QToolBar;

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class AzioniTesto;

/// The platform's print dialog; tests install their own.
struct ServiziEditorLettere {
    /// Prepares the printer; false: cancelled. Empty: the standard print dialog.
    std::function<bool(QPrinter& stampante)> dialogoStampa;
};
ServiziEditorLettere& serviziEditorLettere();

class TEditorMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditorMainForm(QWidget* parent = nullptr);
    ~TEditorMainForm() override;

    /// The menus of one opening.
    void prepara(bool soloDocumenti, bool piuRecord);
    /// Loads or starts the document and fills the keys; true unless the questions were
    /// left without "OK".
    void sequenzaApertura();

    QTextEdit* editor() const { return m_editor; }
    QString nomeDocumento() const { return m_nomeFile; }
    QAction* azione(const QString& nome) const;

    // Commands, also driven by tests.
    void NuovoClick();
    bool ApriClick();
    bool ApriModelloClick();
    bool SalvaClick();
    bool SalvaConNomeClick();
    bool SalvaSelezionatoClick();
    bool SalvaModelloClick();
    bool StampaClick();
    bool PdfClick();
    void EsciClick();
    void InserisciDatiClick();
    bool SostituisciChiaviClick();
    void VisualDomandeClick();
    void ChiaveClick(int codice);
    void InviaEmailClick();
    void SelezionaTuttoCopiaClick();
    /// Replaces every occurrence, as one step to undo; the count replaced.
    int SostituisciTesto(const QString& cerca, const QString& con);

    /// Reads a letter or model (RTF, or plain text) into the editor; false when it
    /// cannot be read (reported).
    bool caricaFile(const QString& percorso);
    /// Writes the document, or only its selection, as RTF through a whole-file save.
    bool scriviFile(const QString& percorso, bool soloSelezione);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void creaMenu();
    void creaBarra();
    QAction* nuovaAzione(QMenu* menu, const QString& nome, const QString& testo,
                         const std::function<void()>& comando,
                         const QKeySequence& scorciatoia = {});
    void aggiornaTitolo();
    void aggiornaStato();
    void aggiornaChiavi();
    void conservaTesto() const;
    void impostaNome(const QString& nome);
    bool chiediSalvataggio();
    bool salvaCome();
    bool controlloModello(const QString& percorso);
    bool apriConDialogo(bool modelli);
    /// solaLettura: the open dialog offers to open the file read-only.
    QString scegliFile(bool salva, const QString& filtro, bool* solaLettura = nullptr);
    void stampaSu(QPrinter& stampante);

    QTextEdit* m_editor;
    QToolBar* m_barra;
    QStatusBar* m_stato;
    QLabel* m_posizione;
    QLabel* m_modificato;
    QLabel* m_suggerimento;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_menuChiavi = nullptr;
    QMenu* m_menuEmail = nullptr;
    std::unique_ptr<AzioniTesto> m_testo;
    std::map<int, QAction*> m_chiavi;
    shell::ui::ContrattoFinestra* m_contratto;
    QString m_nomeFile;
    QString m_filtro;
    bool m_soloDocumenti = false;
};

/// The one editor of the run; created on first use.
TEditorMainForm& editorLettere();
/// Frees the editor (end of run, tests).
void LiberaEditorLettere();

/// Opens the editor on one record: model file (empty for none), recipient, customer
/// models, new model, edit model, more records follow, documents only, e-mail mode.
void ApriEditorLettere(const QString& fileModello, const QString& email, bool modelliClienti,
                       bool nuovoModello, bool modificaModello, bool piuRecord, bool soloDocumenti,
                       int modalitaEmail);

}  // namespace mail::ui
