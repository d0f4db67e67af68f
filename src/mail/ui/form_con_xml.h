#pragma once

// "Dati relativi all’emissione e archiviazione del documento": the record of one issued
// electronic invoice in the yearly archive, phase by phase.

#include "mail/archivio_fe.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class TFormConXml : public QDialog {
    Q_OBJECT
public:
    TFormConXml(const DocumentoFE& documento, QWidget* parent = nullptr);

    /// Prepares the year folder and loads the document's record; its path.
    QString AggiornaDatiDocumentoFE();
    bool salvataggioRichiesto() const { return m_salva; }
    /// The window's values as a record.
    RecordFE record() const;
    QString percorso() const { return m_percorso; }
    /// How the record was loaded: one not read, or read only in part, is not saved unasked.
    LetturaArchivioFE lettura() const { return m_lettura; }

    // Commands, also driven by tests.
    void SalvaClick();
    void EsciClick();
    void AggiungiRigheClick();
    void CancellaRigaClick();
    void CercaNotificheClick();
    void SelezionaNotificaClick();
    void VisualizzaNotificaClick();
    void CopiaValidazioneClick();
    void IncollaValidazioneClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* fase(int n, const QString& titolo);
    QLineEdit* campo(const QString& nome, bool solaLettura);
    QPushButton* pulsante(const QString& nome, const QString& testo, const QString& suggerimento);
    void mostraRecord(const RecordFE& r);
    void mostraRiga(int riga);
    void scriviRiga();
    /// Every date box and notification date is a date or empty, and is shown as
    /// "dd/mm/yyyy"; false at the first that is not, said and chosen for the user to mend.
    bool dateValide();
    /// The phase panels' heights by their ticks, and the inner panel's.
    void aggiornaFasi();
    /// The channel list's width by its font, and the height factor it gives.
    void misuraCanale();
    void adattaColonne();
    QString scegliFile(const QString& titolo, const QString& filtro, const QString& cartella);
    void visualizza(const QString& nome);
    /// The information pane's text, bigger, in the program's text viewer.
    void ingrandisciInfo();

    DocumentoFE m_doc;
    QString m_percorso;
    QString m_cartellaAnno;
    QString m_fotografia;
    LetturaArchivioFE m_lettura = LetturaArchivioFE::Mancante;
    bool m_salva = false;
    bool m_chiusa = false;
    int m_riga = 1;
    std::map<int, QCheckBox*> m_fasi;
    std::map<int, QGroupBox*> m_gruppi;
    std::map<int, QWidget*> m_pannelli;
    QWidget* m_interno;
    QGroupBox* m_cartella;
    double m_fattore = 1.0;
    std::map<QString, QLineEdit*> m_campi;
    QComboBox* m_canale;
    QComboBox* m_esito;
    QLabel* m_etichettaFileNot;
    QTableWidget* m_griglia;
    QTextEdit* m_info;
    /// The help text the information pane was last asked to show.
    QString m_fileInfo;
    QPushButton* m_copia;
    QPushButton* m_incolla;
    shell::ui::ContrattoFinestra* m_contratto;
};

/// The window on the current document; true when the record was saved on closing. With
/// salta nothing is shown and valore is returned.
bool ApriDatiArchiviazioneFE(bool salta, bool valore);
/// Asks before the record at percorso, read in part or not at all, is replaced by the window's
/// data; true with nothing to ask, false on "No".
[[nodiscard]] bool SostituzioneConfermataFE(LetturaArchivioFE lettura, const QString& percorso);

}  // namespace mail::ui
