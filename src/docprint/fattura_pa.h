#pragma once

// The FatturaPA 1.2 invoice (and the simplified FSM 1.0 one) written as XML through libxml2
// and checked against the official schemas shipped with the program, offline.

#include "mail/archivio_fe.h"
#include "platform/result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace docprint {

struct SoggettoFE {
    QString paese = QStringLiteral("IT");  ///< of the VAT code
    QString partitaIva;
    QString codiceFiscale;
    QString denominazione;  ///< else nome and cognome
    QString nome, cognome;
    QString indirizzo, numeroCivico, cap, comune, provincia;
    QString nazione = QStringLiteral("IT");
    QString regimeFiscale = QStringLiteral("RF01");  ///< the supplier's
    QString titolo;                                  ///< honorific title
    QString eori;                                    ///< CodEORI
};

/// The supplier's registration with the companies register.
struct IscrizioneReaFE {
    QString ufficio;  ///< province of the office; empty: not written
    QString numero;
    double capitaleSociale = 0;  ///< 0: not written
    QString socioUnico;          ///< "SU", "SM" or empty
    bool liquidazione = false;   ///< LS, else LN
};

struct ContattiFE {
    QString telefono, fax, email;
    [[nodiscard]] bool vuoti() const
    {
        return telefono.trimmed().isEmpty() && fax.trimmed().isEmpty() && email.trimmed().isEmpty();
    }
};

/// A discount (or markup) of a line: a percentage, else an amount per unit.
struct ScontoFE {
    bool maggiorazione = false;  ///< MG, else SC
    double percentuale = 0;      ///< 0: the amount is written
    double importo = 0;
};

struct RigaFE {
    QString descrizione;
    double quantita = 0;  ///< 0: not written
    QString unitaMisura;
    double prezzoUnitario = 0;
    double prezzoTotale = 0;  ///< unit price after sconti, times the quantity
    double aliquota = 0;
    QString natura;                     ///< for a zero rate
    bool ritenuta = false;              ///< the line is subject to a withholding of DatiRitenuta
    double codiceIva = 0;               ///< the document's VAT value (104: 4 % of kind 1)
    std::vector<ScontoFE> sconti = {};  ///< applied one after the other to the unit price
    QString riferimentoAmministrazione = {};
    QString codiceTipo = {}, codiceValore = {};  ///< CodiceArticolo, when the value is given
};

struct RiepilogoFE {
    double aliquota = 0;
    QString natura;
    double imponibile = 0;
    double imposta = 0;
    QString esigibilita;  ///< "I", "D", "S" or empty
    QString riferimentoNormativo;
};

struct PagamentoFE {
    QString modalita = QStringLiteral("MP05");
    QDate scadenza;
    double importo = 0;
    QString istituto, iban, abi, cab, bic, codicePagamento;
};

struct DdtFE {
    QString numero;
    QDate data;
    std::vector<int> linee;
};

/// A file carried inside the invoice.
struct AllegatoFE {
    QString nome;
    QString algoritmo;  ///< of a compressed file ("ZIP", "RAR")
    QString formato;    ///< "PDF", "TXT" ...
    QString descrizione;
    QByteArray contenuto;
};

/// A withholding, or a social-security contribution held back by the customer (RT03-RT06).
struct RitenutaFE {
    QString tipo = QStringLiteral("RT01");
    double importo = 0;
    double aliquota = 0;
    QString causale = QStringLiteral("A");  ///< CausalePagamento
};

/// A pension-fund contribution; a negative amount is one taken out of the amounts.
struct CassaFE {
    QString tipo = QStringLiteral("TC22");
    double aliquotaCassa = 0;
    double importo = 0;
    double imponibile = 0;
    bool conImponibile = false;  ///< ImponibileCassa is written
    double aliquotaIva = 0;
    bool ritenuta = false;  ///< the contribution is subject to the withholding
    QString natura;         ///< for a zero rate
    QString riferimentoAmministrazione;
};

/// An order, contract, agreement, receipt or linked invoice the invoice refers to.
struct DocumentoCollegatoFE {
    QString numero;  ///< IdDocumento
    QDate data;
    std::vector<int> linee = {};  ///< RiferimentoNumeroLinea
    QString numItem = {}, codiceCommessa = {}, cup = {}, cig = {};
};

struct VettoreFE {
    SoggettoFE soggetto;  ///< fiscal data, name or first name and surname, title, EORI
    QString licenza;      ///< NumeroLicenzaGuida
};

/// The transport of the goods (DatiTrasporto); written when presente.
struct TrasportoFE {
    bool presente = false;
    bool conVettore = false;
    VettoreFE vettore;
    QString mezzo, causale, colli, descrizione, unitaPeso;
    double pesoLordo = 0, pesoNetto = 0;  ///< 0: not written
    QDateTime ritiro;
    QDate inizio;
    QString tipoResa;
    bool conResa = false;
    SoggettoFE resa;  ///< the address of the return
    QDateTime consegna;
};

/// The third party or the customer that issues the invoice for the supplier.
struct TerzoFE {
    bool presente = false;  ///< TerzoIntermediarioOSoggettoEmittente is written
    SoggettoFE soggetto;
};

/// One invoice as the XML carries it; amounts in the document's currency.
struct FatturaFE {
    bool semplificata = false;
    bool versoPA = false;
    QString paeseTrasmittente = QStringLiteral("IT");
    QString codiceTrasmittente;
    QString progressivoInvio;
    ContattiFE contattiTrasmittente;
    QString codiceDestinatario = QStringLiteral("0000000");
    QString pecDestinatario;
    SoggettoFE cedente;
    /// The supplier's stable organisation in Italy (its address fields) and fiscal
    /// representative; each written when given (an address, a VAT code).
    SoggettoFE stabileCedente, rappresentanteCedente;
    IscrizioneReaFE rea;
    ContattiFE contatti;                 ///< the supplier's
    QString riferimentoAmministrazione;  ///< the supplier's
    SoggettoFE cessionario;
    SoggettoFE stabileCessionario, rappresentanteCessionario;  ///< as the supplier's
    TerzoFE terzo;
    QString soggettoEmittente;  ///< "CC", "TZ" or empty
    QString tipoDocumento = QStringLiteral("TD01");
    QString divisa = QStringLiteral("EUR");
    QDate data;
    QString numero;
    std::vector<RitenutaFE> ritenute;  ///< ordinary invoices only
    bool bolloVirtuale = false;
    double importoBollo = 0;
    std::vector<CassaFE> casse;  ///< ordinary invoices only
    double importoTotale = 0;
    QStringList causali;
    std::vector<DocumentoCollegatoFE> ordini, contratti, convenzioni, ricezioni;
    std::vector<DocumentoCollegatoFE> fattureCollegate;
    std::vector<int> sal;  ///< RiferimentoFase
    std::vector<DdtFE> ddt;
    TrasportoFE trasporto;
    std::vector<RigaFE> righe;
    std::vector<RiepilogoFE> riepilogo;
    QString condizioniPagamento = QStringLiteral("TP02");
    std::vector<PagamentoFE> pagamenti;
    std::vector<AllegatoFE> allegati;
};

/// A text in the characters the format takes (Latin-1, or ASCII with soloAscii): other letters
/// folded to their base letter ("Ł" to "L"), "?" only where none; blanks collapsed, cut to at
/// most massimo characters.
[[nodiscard]] QString TestoLatinoFE(const QString& testo, int massimo, bool soloAscii = false);
/// A text cut at a word to at most massimo characters, "..." marking the cut.
[[nodiscard]] QString TagliaAParola(const QString& testo, int massimo);

/// The invoice's XML, UTF-8. Texts are cut to the lengths the format allows.
[[nodiscard]] QByteArray ScriviFatturaPA(const FatturaFE& f);

/// The rules the exchange system checks beyond the schema (withholding flags of the lines, the
/// nature of a zero-rate contribution, the plain natures N2, N3 and N6 it refuses); empty
/// when they hold.
[[nodiscard]] QStringList ControlliCoerenzaFE(const FatturaFE& f);
/// Whether the recipient's certified-mail address goes into the file: only beside the code
/// 0000000, which asks the exchange system to deliver there.
[[nodiscard]] bool PecNelFileFE(const FatturaFE& f);

/// A compiled schema: load once, check many files.
class SchemaFE {
public:
    ~SchemaFE();
    SchemaFE(const SchemaFE&) = delete;
    SchemaFE& operator=(const SchemaFE&) = delete;

    /// Compiles the ordinary or simplified schema from the folder of the shipped schemas;
    /// the signature schema they import is taken from that folder, never from the network.
    [[nodiscard]] static std::unique_ptr<SchemaFE> carica(const QString& cartella,
                                                          bool semplificata, QString& errore);
    /// The schema errors of the XML ("Riga n: ..."); empty when it is valid.
    [[nodiscard]] QStringList valida(const QByteArray& xml) const;

private:
    SchemaFE() = default;
    struct Dati;
    std::unique_ptr<Dati> m_d;
};

/// The folder of the shipped schemas: Altri/SchemiFE of the data, else the installation's.
[[nodiscard]] QString CartellaSchemiFE();

struct EsitoFileFE {
    bool ok = false;
    QStringList errori;  ///< schema errors, or the reason the save failed
    QString percorso;    ///< the file written
};

/// Writes and checks the invoice (schema and ControlliCoerenzaFE); only a valid invoice is
/// saved (whole) at percorso.
[[nodiscard]] EsitoFileFE CreaFileFatturaPA(const FatturaFE& f, const SchemaFE& schema,
                                            const QString& percorso);

/// Writes the invoice as d.nfXml + ".xml" into the yearly archive folder (prepared when
/// missing) and records phase 1 in the document's archive record.
[[nodiscard]] EsitoFileFE ArchiviaFatturaPA(const FatturaFE& f, const SchemaFE& schema,
                                            const mail::DocumentoFE& d, const QString& cartellaXml,
                                            const QStringList& cartelleHelp,
                                            const QDate& dataLavoro);

}  // namespace docprint
