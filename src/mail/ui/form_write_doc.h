#pragma once

// "Lettere/Documenti": the letter models of an archive in four binders, and the letters
// written from them for the current or the selected records.

#include "mail/modelli_lettere.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace shell::ui {
class ContrattoFinestra;
class GruppoRadio;
}  // namespace shell::ui

namespace mail::ui {

/// What a caller asks of the letters list.
struct OpzioniLettere {
    bool anteprima = true;
    bool cercaPrima = false;
    bool singolo = true;
    bool marcaturaCE = false;
    bool email = false;
    bool controllaArchivio = false;
    /// The archive could not be loaded (a new installation has none yet): the models are
    /// listed and edited, and a letter for a record says the archive is missing.
    bool archivioAssente = false;
};

class TFormWriteDoc : public QDialog {
    Q_OBJECT
public:
    TFormWriteDoc(archive::RecArchivio* arc, const OpzioniLettere& opzioni,
                  QWidget* parent = nullptr);

    /// Fills the list again and selects the item of that title, else the first.
    void riempiLista(const QString& daScegliere = QString());
    bool testoScelto() const { return m_testoScelto; }
    /// The model file of the selected item; empty for "<< Nuovo Modello >>".
    QString modelloSelezionato() const;

    // Commands, also driven by tests.
    void AnteprimaClick();
    void ModificaClick();
    void SceltaEmailClick();
    void CancellaClick();

    void done(int risultato) override;

private:
    void scrivi(bool modifica, bool email);
    bool destinatariDisponibili() const;
    void aggiornaPulsanti();
    /// The date and the " Anteprima di " choice, set once: refilling the list keeps them.
    void impostaAnteprima();

    archive::RecArchivio* m_arc;
    OpzioniLettere m_opzioni;
    std::vector<ModelloLettera> m_modelli;
    bool m_testoScelto = false;
    QGroupBox* m_gruppoModelli;
    QListWidget* m_lista;
    shell::ui::GruppoRadio* m_raccoglitore;
    QLineEdit* m_cerca;
    QPushButton* m_svuotaCerca;
    QPushButton* m_ripetiCerca;
    QDateEdit* m_data;
    QSpinBox* m_progressivo;
    shell::ui::GruppoRadio* m_anteprimaDi;
    QCheckBox* m_conferma;
    QPushButton* m_modifica;
    QPushButton* m_anteprima;
    QPushButton* m_email;
    QPushButton* m_cancella;
    shell::ui::ContrattoFinestra* m_contratto;
};

/// Opens the letters list; true when a model's filled text was chosen for an e-mail (the
/// text is then in statoLettere().testoCompilato).
bool ApriLettereDocumenti(archive::RecArchivio* arc, bool anteprima, bool cercaPrima, bool singolo,
                          bool marcaturaCE, bool email, bool controllaArchivio);

/// The record editor's "Lettere": the letters list for that element alone.
void ApriLettereElemento(archive::RecArchivio* arc, archive::ELEM* elemento);
/// The record editor's "Email": the e-mail dialog addressed to the element's e-mail field,
/// with its letter models.
void ApriEmailElemento(archive::RecArchivio* arc, archive::ELEM* elemento);
/// The main menu's "Lettere/Documenti": the customers to write to are chosen first; without
/// a customers archive the list opens on its models alone.
void ApriLettereClienti();

/// The e-mail dialog's "Modelli": the letters list on the addressee alone, in its e-mail
/// mode; true when a model was filled for the mail, its text in testo. The archive's
/// selection is put back afterwards.
bool TestoModelloPerEmail(archive::RecArchivio* arc, archive::ELEM* destinatario, QString& testo);

}  // namespace mail::ui
