/*
 * Holds the code lists behind the electronic invoice's choice boxes and the helpers that map
 * between list entries, their codes and the window's indexes. Each list is a function-local static
 * QStringList, built once and returned by reference. Most entries start with their code, then
 * spaces and a description; CodiceVoce and SelezionaCodice read that leading word. RegimiFiscali,
 * SociDitta and StatiLiquidazione build their entries from the same Codice... functions that turn
 * an index into a written code, which keeps each list aligned with its codes.
 * ModalitaPagamentoDaTesto maps a free payment description to an MP code and then selects it.
 */
#include "docprint/codici_fe.h"

#include <array>

using namespace Qt::StringLiterals;

namespace docprint {

QString CodiceStatoLiquidazione(bool inLiquidazione)
{
    return inLiquidazione ? u"LN"_s : u"LS"_s;
}

// Indexes 0..18 give RF01..RF19, zero-padded to two digits, so 8 gives "RF09". Any index out of
// range falls back to RF01.
QString CodiceRegimeFiscale(int indice)
{
    if (indice < 0 || indice > 18)
        indice = 0;
    return u"RF"_s + QString::number(indice + 1).rightJustified(2, u'0');
}

// Index 1 gives SM, 2 gives an empty code, and every other index gives SU; SociDitta's entries
// follow this order.
QString CodiceSocioUnico(int indice)
{
    if (indice == 1)
        return u"SM"_s;
    if (indice == 2)
        return {};
    return u"SU"_s;
}

// The order is not numeric: TD20 sits at position 6, before TD16. Selecting by number follows
// positions, so "7" selects TD20. ColoreTipoDocumento's positions depend on this order too.
const QStringList& TipiDocumentoOrdinari()
{
    static const QStringList voci = {
        u"TD01    Fattura"_s,
        u"TD02    Acconto/anticipo su fattura"_s,
        u"TD03    Acconto/anticipo su parcella"_s,
        u"TD04    Nota di credito"_s,
        u"TD05    Nota di debito"_s,
        u"TD06    Parcella"_s,
        u"TD20    Autofattura per regolarizzazione e integrazione delle fatture (art.6 c.8 d.lgs. 471/97 o art.46 c.5 D.L. 331/93)"_s,
        u"TD16    Integrazione fattura reverse charge interno"_s,
        u"TD17    Integrazione/autofattura per acquisto servizi dall’estero"_s,
        u"TD18    Integrazione per acquisto di beni intracomunitari"_s,
        u"TD19    Integrazione/autofattura per acquisto di beni ex art.17 c.2 DPR 633/72"_s,
        u"TD21    Autofattura per splafonamento"_s,
        u"TD22    Estrazione beni da Deposito IVA"_s,
        u"TD23    Estrazione beni da Deposito IVA con versamento dell’IVA"_s,
        u"TD24    Fattura differita di cui all’art.21, comma 4, lett. a)"_s,
        u"TD25    Fattura differita di cui all’art.21, comma 4, terzo periodo lett. b)"_s,
        u"TD26    Cessione di beni ammortizzabili e per passaggi interni (ex art.36 DPR 633/72)"_s,
        u"TD27    Fattura per autoconsumo o per cessioni gratuite senza rivalsa"_s,
        u"TD28    Acquisti da San Marino con IVA (fattura cartacea)"_s,
    };
    return voci;
}

// Only one space follows each code here; CodiceVoce splits at the first space, so this still
// works.
const QStringList& TipiDocumentoSemplificati()
{
    static const QStringList voci = {u"TD07 Fattura semplificata"_s,
                                     u"TD08 Nota di Credito semplificata"_s,
                                     u"TD09 Nota di Debito semplificata"_s};
    return voci;
}

// Position i holds MP(i+1), so a number and its code pick the same entry.
const QStringList& ModalitaPagamento()
{
    static const QStringList voci = {
        u"MP01   contanti"_s,
        u"MP02   assegno"_s,
        u"MP03   assegno circolare"_s,
        u"MP04   contanti presso Tesoreria"_s,
        u"MP05   bonifico"_s,
        u"MP06   vaglia cambiario"_s,
        u"MP07   bollettino bancario"_s,
        u"MP08   carta di pagamento"_s,
        u"MP09   RID"_s,
        u"MP10   RID utenze"_s,
        u"MP11   RID veloce"_s,
        u"MP12   RIBA"_s,
        u"MP13   MAV"_s,
        u"MP14   quietanza erario"_s,
        u"MP15   giroconto su conti di contabilità speciale"_s,
        u"MP16   domiciliazione bancaria"_s,
        u"MP17   domiciliazione postale"_s,
        u"MP18   bollettino di c/c postale"_s,
        u"MP19   SEPA Direct Debit"_s,
        u"MP20   SEPA Direct Debit CORE"_s,
        u"MP21   SEPA Direct Debit B2B"_s,
        u"MP22   Trattenuta su somme già riscosse"_s,
        u"MP23   PagoPA"_s,
    };
    return voci;
}

const QStringList& CondizioniPagamento()
{
    static const QStringList voci = {u"TP01   pagamento a rate"_s, u"TP02   pagamento completo"_s,
                                     u"TP03   anticipo"_s};
    return voci;
}

const QStringList& TipiRitenuta()
{
    static const QStringList voci = {
        u"RT01 Ritenuta persone fisiche"_s, u"RT02 Ritenuta persone giuridiche"_s,
        u"RT03 Contributo INPS"_s,          u"RT04 Contributo ENASARCO"_s,
        u"RT05 Contributo ENPAM"_s,         u"RT06 Altro contributo previdenziale"_s,
    };
    return voci;
}

// The first entry has no code: its leading word is "nessuna". It keeps position 0 for the
// no-exemption choice.
const QStringList& NatureEsenzione()
{
    static const QStringList voci = {
        u"         nessuna esenzione"_s,
        u"N1     escluse ex art.15"_s,
        u"N2     non soggette"_s,
        u"N2.1   non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72"_s,
        u"N2.2   non soggette - altri casi"_s,
        u"N3     non imponibili"_s,
        u"N3.1   non imponibili - esportazioni"_s,
        u"N3.2   non imponibili - cessioni intracomunitarie"_s,
        u"N3.3   non imponibili - cessioni verso San Marino"_s,
        u"N3.4   non imponibili - operazioni assimilate alle cessioni all'esportazione"_s,
        u"N3.5   non imponibili - a seguito di dichiarazioni d'intento"_s,
        u"N3.6   non imponibili - altre operazioni che non concorrono alla formazione del plafond"_s,
        u"N4     esenti"_s,
        u"N5     regime del margine / IVA non esposta in fattura"_s,
        u"N6     inversione contabile"_s,
        u"N6.1   inversione contabile - cessione di rottami e altri materiali di recupero"_s,
        u"N6.2   inversione contabile - cessione di oro e argento ai sensi della legge 7/2000"_s,
        u"N6.3   inversione contabile - subappalto nel settore edile"_s,
        u"N6.4   inversione contabile - cessione di fabbricati"_s,
        u"N6.5   inversione contabile - cessione di telefoni cellulari"_s,
        u"N6.6   inversione contabile - cessione di prodotti elettronici"_s,
        u"N6.7   inversione contabile - prestazioni comparto edile e settori connessi"_s,
        u"N6.8   inversione contabile - operazioni settore energetico"_s,
        u"N6.9   inversione contabile - altri casi"_s,
        u"N7     IVA assolta in altro stato UE"_s,
    };
    return voci;
}

const QStringList& CassePrevidenza()
{
    static const QStringList voci = {
        u"TC01 Cassa nazionale previdenza e assistenza avvocati e procuratori legali"_s,
        u"TC02 Cassa previdenza dottori commercialisti"_s,
        u"TC03 Cassa previdenza e assistenza geometri"_s,
        u"TC04 Cassa nazionale previdenza e assistenza ingegneri e architetti liberi professionisti"_s,
        u"TC05 Cassa nazionale del notariato"_s,
        u"TC06 Cassa nazionale previdenza e assistenza ragionieri e periti commerciali"_s,
        u"TC07 Ente nazionale assistenza agenti e rappresentanti di commercio (ENASARCO)"_s,
        u"TC08 Ente nazionale previdenza e assistenza consulenti del lavoro (ENPACL)"_s,
        u"TC09 Ente nazionale previdenza e assistenza medici (ENPAM)"_s,
        u"TC10 Ente nazionale previdenza e assistenza farmacisti (ENPAF)"_s,
        u"TC11 Ente nazionale previdenza e assistenza veterinari (ENPAV)"_s,
        u"TC12 Ente nazionale previdenza e assistenza impiegati dell'agricoltura (ENPAIA)"_s,
        u"TC13 Fondo previdenza impiegati imprese di spedizione e agenzie marittime"_s,
        u"TC14 Istituto nazionale previdenza giornalisti italiani (INPGI)"_s,
        u"TC15 Opera nazionale assistenza orfani sanitari italiani (ONAOSI)"_s,
        u"TC16 Cassa autonoma assistenza integrativa giornalisti italiani (CASAGIT)"_s,
        u"TC17 Ente previdenza periti industriali e periti industriali laureati (EPPI)"_s,
        u"TC18 Ente previdenza e assistenza pluricategoriale (EPAP)"_s,
        u"TC19 Ente nazionale previdenza e assistenza biologi (ENPAB)"_s,
        u"TC20 Ente nazionale previdenza e assistenza professione infermieristica (ENPAPI)"_s,
        u"TC21 Ente nazionale previdenza e assistenza psicologi (ENPAP)"_s,
        u"TC22 INPS"_s,
    };
    return voci;
}

// Some codes are a letter followed by a digit, such as "L1" or "ZO", so they must be matched by
// the whole first word.
const QStringList& CausaliPagamentoRitenuta()
{
    static const QStringList voci = {
        u"A    prestazioni di lavoro autonomo rientranti nell'esercizio di arte o professione abituale"_s,
        u"B    utilizzazione economica di opere dell'ingegno, brevetti industriali"_s,
        u"C    utili derivanti da contratti di associazione in partecipazione"_s,
        u"D    utili spettanti ai soci promotori e ai soci fondatori"_s,
        u"E    levata di protesti cambiari da parte dei segretari comunali"_s,
        u"G    indennità corrisposte per la cessazione di attività sportiva professionale"_s,
        u"H    indennità corrisposte per la cessazione dei rapporti di agenzia"_s,
        u"I    indennità corrisposte per la cessazione da funzioni notarili"_s,
        u"L    utilizzazione economica di opere dell'ingegno da parte di soggetto diverso dall'autore"_s,
        u"L1   redditi derivanti dall'utilizzazione economica di opere dell'ingegno acquistate a titolo oneroso"_s,
        u"M    prestazioni di lavoro autonomo non esercitate abitualmente"_s,
        u"M1   redditi derivanti dall'assunzione di obblighi di fare, di non fare o permettere"_s,
        u"M2   prestazioni di lavoro autonomo non esercitate abitualmente con iscrizione alla Gestione Separata"_s,
        u"N    indennità di trasferta, rimborso forfetario di spese, premi e compensi nell'esercizio diretto di attività sportive dilettantistiche"_s,
        u"O    prestazioni di lavoro autonomo non esercitate abitualmente, senza iscrizione alla gestione separata"_s,
        u"O1   redditi derivanti dall'assunzione di obblighi di fare, di non fare o permettere, senza iscrizione alla gestione separata"_s,
        u"P    compensi corrisposti a soggetti non residenti privi di stabile organizzazione per l'uso di attrezzature"_s,
        u"Q    provvigioni corrisposte ad agente o rappresentante di commercio monomandatario"_s,
        u"R    provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario"_s,
        u"S    provvigioni corrisposte a commissionario"_s,
        u"T    provvigioni corrisposte a mediatore"_s,
        u"U    provvigioni corrisposte a procacciatore di affari"_s,
        u"V    provvigioni corrisposte a incaricato per le vendite a domicilio"_s,
        u"V1   redditi derivanti da attività commerciali non esercitate abitualmente"_s,
        u"V2   redditi derivanti dalle prestazioni non esercitate abitualmente rese dagli incaricati alla vendita diretta a domicilio"_s,
        u"W    corrispettivi erogati per prestazioni relative a contratti d'appalto"_s,
        u"X    canoni corrisposti da società o enti residenti a società o enti residenti in altro stato UE"_s,
        u"Y    canoni corrisposti da società o enti residenti a società o enti residenti in altro stato UE (dal 2006)"_s,
        u"ZO   titolo diverso dai precedenti"_s,
    };
    return voci;
}

// Position 0 is the undefined choice and has no code of its own.
const QStringList& EsigibilitaIva()
{
    static const QStringList voci = {u"     non definita"_s, u"I   IVA ad esigibilità Immediata"_s,
                                     u"D   IVA ad esigibilità Differita"_s,
                                     u"S   scissione dei pagamenti"_s};
    return voci;
}

const QStringList& Divise()
{
    static const QStringList voci = {u"EUR"_s, u"USD"_s, u"GBP"_s, u"CZK"_s};
    return voci;
}

// These entries carry no code. Matching by text uses their first word, and "Codice" starts both
// the first and the last entry, so such a match stops at the first.
const QStringList& TipiCodiceArticolo()
{
    static const QStringList voci = {
        u"Codice Art. Cliente"_s,   u"TARIC"_s, u"CPV"_s, u"EAN"_s, u"SSC"_s,
        u"Codice Art. Fornitore "_s};
    return voci;
}

// The positions match IndiceSoggettoEmittente: "CC" is 1 and "TZ" is 2.
const QStringList& SoggettiEmittenti()
{
    static const QStringList voci = {u"Cedente/Prestatore"_s, u"Cessionario/Com. [CC]"_s,
                                     u"Terzo Intermediario [TZ]"_s};
    return voci;
}

const QStringList& RegimiFiscali()
{
    // An immediately invoked lambda builds the list once. Description i gets
    // CodiceRegimeFiscale(i), giving RF01..RF19 in order; a twentieth description would fall back
    // to RF01.
    static const QStringList voci = [] {
        static const char16_t* const descrizioni[] = {
            u"Ordinario",
            u"Contribuenti minimi (art.1, c.96-117, L. 244/07)",
            u"Nuove iniziative produttive (art.13, L. 388/00)",
            u"Agricoltura e attività connesse e pesca (artt.34 e 34-bis, DPR 633/72)",
            u"Vendita sali e tabacchi (art.74, c.1, DPR 633/72)",
            u"Commercio fiammiferi (art.74, c.1, DPR 633/72)",
            u"Editoria (art.74, c.1, DPR 633/72)",
            u"Gestione servizi telefonia pubblica (art.74, c.1, DPR 633/72)",
            u"Rivendita documenti di trasporto pubblico e di sosta (art.74, c.1, DPR 633/72)",
            u"Intrattenimenti, giochi e altre attività di cui alla tariffa allegata al DPR "
            u"640/72 (art.74, c.6, DPR 633/72)",
            u"Agenzie viaggi e turismo (art.74-ter, DPR 633/72)",
            u"Agriturismo (art.5, c.2, L. 413/91)",
            u"Vendite a domicilio (art.25-bis, c.6, DPR 600/73)",
            u"Rivendita beni usati, oggetti d'arte, d'antiquariato o da collezione (art.36, "
            u"DL 41/95)",
            u"Agenzie di vendite all'asta di oggetti d'arte, antiquariato o da collezione "
            u"(art.40-bis, DL 41/95)",
            u"IVA per cassa P.A. (art.6, c.5, DPR 633/72)",
            u"IVA per cassa (art.32-bis, DL 83/2012)",
            u"Altro",
            u"Regime forfettario (art.1, c.54-89, L. 190/2014)",
        };
        QStringList l;
        for (int i = 0; i < int(std::size(descrizioni)); ++i)
            l.append(CodiceRegimeFiscale(i) + u"   "_s + QString::fromUtf16(descrizioni[i]));
        return l;
    }();
    return voci;
}

const QStringList& SociDitta()
{
    // Entries 0 and 1 take SU and SM. The third entry has no code, in line with
    // CodiceSocioUnico(2) giving an empty code.
    static const QStringList voci = {CodiceSocioUnico(0) + u"   socio unico"_s,
                                     CodiceSocioUnico(1) + u"   più soci"_s,
                                     u"     non indicato"_s};
    return voci;
}

const QStringList& StatiLiquidazione()
{
    // Position 0 is LS and position 1 is LN, the same as the boolean passed in.
    static const QStringList voci = {CodiceStatoLiquidazione(false) + u"   non in liquidazione"_s,
                                     CodiceStatoLiquidazione(true) + u"   in liquidazione"_s};
    return voci;
}

// The simplified list has 3 entries and the ordinary one has 19. A size of 6 or more means the
// ordinary list is loaded; 5 or less means the simplified one. The list is reloaded only when the
// loaded one is the wrong kind.
void ElencoTipiDocumento(ListaScelta& lista, bool semplificata)
{
    const bool rifai = semplificata ? lista.voci.size() >= 6 : lista.voci.size() <= 5;
    if (!rifai)
        return;
    lista.voci = semplificata ? TipiDocumentoSemplificati() : TipiDocumentoOrdinari();
    // A position beyond the new list becomes −1; one within range is kept, even though it now
    // names an entry of the other list.
    if (lista.posizione >= lista.voci.size())
        lista.posizione = -1;
}

// Returns a packed colour value for the chosen kind, or nullopt for none. In the simplified list,
// positions 1 and 2 are TD08 and TD09. In the ordinary list, 3 and 4 are TD04 and TD05, 6–11 are
// TD20, TD16–TD19 and TD21, 16–17 are TD26 and TD27, and 14–15 are TD24 and TD25.
std::optional<quint32> ColoreTipoDocumento(bool semplificata, int posizione)
{
    constexpr quint32 nota = 16567778;
    constexpr quint32 bianco = 16777215;
    if (semplificata) {
        if (posizione == 1)
            return nota;
        if (posizione == 2)
            return bianco;
        return std::nullopt;
    }
    if (posizione == 3)
        return nota;
    if (posizione == 4)
        return bianco;
    if ((posizione >= 6 && posizione <= 11) || posizione == 16 || posizione == 17)
        return 15780518u;
    if (posizione == 14 || posizione == 15)
        return 15793151u;
    return std::nullopt;
}

// Returns the first word upper-cased: "TD01    Fattura" gives "TD01". An entry without spaces is
// returned whole.
QString CodiceVoce(const QString& voce)
{
    const QString t = voce.trimmed();
    const qsizetype spazio = t.indexOf(u' ');
    return (spazio < 0 ? t : t.left(spazio)).toUpper();
}

// A positive number selects by 1-based position: "3" gives position 2, and a number past the end
// gives −1. Zero, negative numbers and any other text are compared with each entry's first word.
void SelezionaCodice(ListaScelta& lista, const QString& codice)
{
    const QString c = codice.trimmed().toUpper();
    bool numero = false;
    const int n = c.toInt(&numero);
    if (numero && n > 0) {
        lista.posizione = n - 1 < lista.voci.size() ? n - 1 : -1;
        return;
    }
    lista.posizione = -1;
    for (int i = 0; i < lista.voci.size(); ++i) {
        // An empty text never matches, so it leaves the position at −1.
        if (!c.isEmpty() && CodiceVoce(lista.voci.at(i)) == c) {
            lista.posizione = i;
            return;
        }
    }
}

QString CodiceModalitaDaTesto(const QString& descrizione)
{
    struct Regola {
        const char16_t* codice;
        const char16_t* prima;
        const char16_t* seconda;
    };
    // The rules are tried in order, and the first match wins. That is why the longer phrases come
    // first: "ASSEGNO CIRCOLARE" before "ASSEGNO", "CONTANTI" with "TESORERIA" before "CONTANTI",
    // "RID UTENZE" and "RID VELOCE" before "RID", and SEPA with CORE or B2B before SEPA DIRECT.
    static constexpr std::array<Regola, 24> regole = {{
        {u"MP03", u"ASSEGNO CIRCOLARE", nullptr},
        {u"MP04", u"CONTANTI", u"TESORERIA"},
        {u"MP10", u"RID UTENZE", nullptr},
        {u"MP11", u"RID VELOCE", nullptr},
        {u"MP01", u"CONTANTI", nullptr},
        {u"MP02", u"ASSEGNO", nullptr},
        {u"MP05", u"BONIFICO", nullptr},
        {u"MP06", u"VAGLIA", nullptr},
        {u"MP07", u"BOLLETTINO", u"BANCARIO"},
        {u"MP08", u"CARTA DI", nullptr},
        {u"MP09", u"RID", nullptr},
        {u"MP12", u"RIBA", nullptr},
        {u"MP12", u"RI.BA.", nullptr},
        {u"MP13", u"MAV", nullptr},
        {u"MP14", u"QUIETANZA", nullptr},
        {u"MP15", u"GIROCONTO", nullptr},
        {u"MP16", u"DOMICILIAZIONE", u"BANCARIA"},
        {u"MP17", u"DOMICILIAZIONE", u"POSTALE"},
        {u"MP18", u"BOLLETTINO", u"POSTALE"},
        {u"MP20", u"SEPA", u"CORE"},
        {u"MP21", u"SEPA", u"B2B"},
        {u"MP19", u"SEPA", u"DIRECT"},
        {u"MP22", u"TRATTENUTA", nullptr},
        {u"MP23", u"PAGOPA", nullptr},
    }};
    const QString d = descrizione.trimmed().toUpper();
    if (d.isEmpty())
        return {};
    // Both words are substrings of the upper-cased text. For example, "Sepa Direct Debit Core"
    // passes the SEPA and CORE rule first and gives MP20, and "Bonifico bancario" gives MP05.
    for (const Regola& r : regole) {
        if (!d.contains(QStringView(r.prima)))
            continue;
        if (r.seconda && !d.contains(QStringView(r.seconda)))
            continue;
        return QString::fromUtf16(r.codice);
    }
    return {};
}

// When no rule matches, the list keeps its current position.
void ModalitaPagamentoDaTesto(ListaScelta& lista, const QString& descrizione)
{
    const QString codice = CodiceModalitaDaTesto(descrizione);
    if (!codice.isEmpty())
        SelezionaCodice(lista, codice);
}

// Anything other than "CC" or "TZ", the empty text included, gives 0, the first of
// SoggettiEmittenti.
int IndiceSoggettoEmittente(const QString& codice)
{
    const QString c = codice.trimmed().toUpper();
    if (c == u"CC")
        return 1;
    if (c == u"TZ")
        return 2;
    return 0;
}

// Only "SI" or "S" in any case, after trimming, count as yes.
bool TestoSiNo(const QString& testo)
{
    const QString t = testo.trimmed().toUpper();
    return t == u"SI" || t == u"S";
}

}  // namespace docprint
