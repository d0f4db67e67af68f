#pragma once

// The "Dati Account" page of the e-mail dialog: the account's send type and its SMTP, IMAP
// and MAPI data, with saving, copying to and pasting from the server folder, restoring and
// completing them from the address.

#include "mail/account_email.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace mail::ui {

class PaginaAccountEmail : public QWidget {
    Q_OBJECT
public:
    /// account: 0 the ordinary account, 1 and 2 the certified-mail accounts.
    PaginaAccountEmail(int account, QWidget* parent);

    /// The parameters page's ticks that belong to the account: the move to the "Archivio
    /// Storico" (the account's flag) and the attachment's name in the subject.
    void collegaParametri(QCheckBox* archivioStorico, QCheckBox* nomeAllegato);

    /// The account as the settings hold it, its password from the keyring.
    void carica();
    PaginaAccount valori() const;
    void mostra(const PaginaAccount& p);
    /// "Consenti la modifica dei Dati Account": ticked only with the settings right.
    void consentiModifica(bool consenti);
    /// Groups enabled and shown after the tick and the send type; emits tipoMostrato.
    void aggiorna();
    /// The page's data saved ("Salva Dati Account"); false without the settings right.
    bool salva();
    void focusIndirizzo();

signals:
    /// The send type shown: 0 Mail, 1 Shell, 2 MAPI, 3 SMTP.
    void tipoMostrato(int tipo);
    /// "Salva Dati Account" pressed.
    void salvaRichiesto();

private:
    void creaTipoInvio(QVBoxLayout* v);
    void creaGruppoAccount(QVBoxLayout* v);
    void creaGruppoImap(QVBoxLayout* v);
    void creaPulsanti(QVBoxLayout* v);
    void aggiornaVisualizza();
    void preset(bool smtp, const QString& sicurezza);
    void copia();
    void incolla();
    void ripristina();
    void completa(bool dati);

    int m_account = 0;
    bool m_visualizzaOfferto = false;
    /// The password as the page was loaded with it (empty when the store gave none).
    QString m_passwordMostrata;
    QCheckBox* m_archSt = nullptr;
    QCheckBox* m_insNfOk = nullptr;

    QCheckBox* m_consentiModifica = nullptr;
    QGroupBox* m_tipoInvio = nullptr;
    std::array<QRadioButton*, 4> m_tipi{};
    QGroupBox* m_gruppoAccount = nullptr;
    QGroupBox* m_gruppoImap = nullptr;
    QGroupBox* m_gruppoMapi = nullptr;
    QLabel* m_suggerimentoShell = nullptr;
    QComboBox* m_hostSmtp = nullptr;
    QLineEdit* m_utente = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_visualizza = nullptr;
    QLineEdit* m_indirizzo = nullptr;
    QLineEdit* m_nome = nullptr;
    QComboBox* m_versione1 = nullptr;
    QComboBox* m_modo1 = nullptr;
    QComboBox* m_usoTls1 = nullptr;
    QComboBox* m_porta1 = nullptr;
    QPushButton* m_p1 = nullptr;
    std::array<QPushButton*, 2> m_preset1{};
    QComboBox* m_mapi = nullptr;
    QComboBox* m_hostImap = nullptr;
    QComboBox* m_porta2 = nullptr;
    QComboBox* m_versione2 = nullptr;
    QComboBox* m_modo2 = nullptr;
    QComboBox* m_usoTls2 = nullptr;
    std::array<QPushButton*, 2> m_preset2{};
    QComboBox* m_provider = nullptr;
    QWidget* m_pulsantiAccount = nullptr;
    QPushButton* m_incollaAccount = nullptr;
    QPushButton* m_ripristina = nullptr;
};

}  // namespace mail::ui
