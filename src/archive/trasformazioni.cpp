/*
 * Holds text transformations chosen by a numeric kind, a lookup from province code to region, and
 * small helpers for country codes, "#" options, size and colour fields, and archive colours.
 * NormalizzaValoreCampo picks the TrasformaTesto kind from a field's ARRNM, and only for text
 * fields (NUMOK 0) with kinds 1..6. The province lookup walks gruppiProvince, where the first
 * letter of a code selects a group and the second letter selects a region inside it.
 */
#include "archive/trasformazioni.h"

#include "base/impostazioni.h"
#include "base/lettere.h"
#include "base/testo.h"

#include <QStringView>

#include <array>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

bool minuscolaAscii(QChar c)
{
    // Only ASCII letters are tested, so an accented first letter is never capitalised by kinds 3
    // and 4.
    return c >= u'a' && c <= u'z';
}

bool maiuscolaAscii(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

QString togliPuntiSpazi(QString s)
{
    s.remove(u'.');
    s.remove(u' ');
    return s;
}

/// One group of the province table: the first letters it serves and, per second letter,
/// the region.
struct GruppoProvince {
    QStringView iniziali;
    // Ten fixed slots. Groups with fewer entries leave empty views, which the lookup skips.
    std::array<std::pair<QStringView, QStringView>, 10> regioni;
};

// clang-format off
const std::array<GruppoProvince, 14> gruppiProvince{{
    {u"A", {{{u"G", u"SICILIA"}, {u"LT", u"PIEMONTE"}, {u"NP", u"MARCHE"},
             {u"O", u"VALLE D'AOSTA"}, {u"Q", u"ABRUZZO"}, {u"R", u"TOSCANA"},
             {u"V", u"CAMPANIA"}}}},
    {u"B", {{{u"ART", u"PUGLIA"}, {u"GS", u"LOMBARDIA"}, {u"I", u"PIEMONTE"},
             {u"L", u"VENETO"}, {u"N", u"CAMPANIA"}, {u"O", u"EMILIA ROMAGNA"},
             {u"Z", u"TRENTINO ALTO ADICE"}}}},
    {u"C", {{{u"AI", u"SARDEGNA"}, {u"B", u"MOLISE"}, {u"E", u"CAMPANIA"},
             {u"H", u"ABRUZZO"}, {u"LT", u"SICILIA"}, {u"N", u"PIEMONTE"},
             {u"OR", u"LOMBARDIA"}, {u"SZ", u"CALABRIA"}}}},
    {u"EF", {{{u"CEO", u"EMILIA ROMAGNA"}, {u"G", u"PUGLIA"}, {u"I", u"TOSCANA"},
              {u"M", u"MARCHE"}, {u"N", u"SICILIA"}, {u"R", u"LAZIO"}}}},
    {u"GI", {{{u"EM", u"LIGURIA"}, {u"O", u"FRIULI VENEZIA GIULIA"}, {u"R", u"TOSCANA"},
              {u"S", u"MOLISE"}}}},
    {u"KL", {{{u"CO", u"LOMBARDIA"}, {u"E", u"PUGLIA"}, {u"IU", u"TOSCANA"},
              {u"R", u"CALABRIA"}, {u"T", u"LAZIO"}}}},
    {u"M", {{{u"BIN", u"LOMBARDIA"}, {u"C", u"MARCHE"}, {u"E", u"SICILIA"},
             {u"O", u"EMILIA ROMAGNA"}, {u"S", u"TOSCANA"}, {u"T", u"BASILICATA"}}}},
    {u"N", {{{u"A", u"CAMPANIA"}, {u"O", u"PIEMONTE"}, {u"U", u"SARDEGNA"}}}},
    {u"O", {{{u"GRT", u"SARDEGNA"}}}},
    {u"P", {{{u"A", u"SICILIA"}, {u"CR", u"EMILIA ROMAGNA"}, {u"D", u"VENETO"},
             {u"E", u"ABRUZZO"}, {u"G", u"UMBRIA"}, {u"IOT", u"TOSCANA"},
             {u"N", u"FRIULI VENEZIA GIULIA"}, {u"SU", u"MARCHE"}, {u"V", u"LOMBARDIA"},
             {u"Z", u"BASILICATA"}}}},
    {u"R", {{{u"AEN", u"EMILIA ROMAGNA"}, {u"C", u"CALABRIA"}, {u"G", u"SICILIA"},
             {u"IM", u"LAZIO"}, {u"O", u"VENETO"}}}},
    {u"S", {{{u"A", u"CAMPANIA"}, {u"I", u"TOSCANA"}, {u"O", u"LOMBARDIA"},
             {u"PV", u"LIGURIA"}, {u"R", u"SICILIA"}, {u"S", u"SARDEGNA"}}}},
    {u"T", {{{u"A", u"PUGLIA"}, {u"E", u"ABRUZZO"}, {u"N", u"TRENTINO ALTO ADICE"},
             {u"O", u"PIEMONTE"}, {u"P", u"SICILIA"}, {u"R", u"UMBRIA"},
             {u"S", u"FRIULI VENEZIA GIULIA"}, {u"V", u"VENETO"}}}},
    {u"UV", {{{u"A", u"LOMBARDIA"}, {u"BC", u"PIEMONTE"}, {u"D", u"FRIULI VENEZIA GIULIA"},
              {u"EIR", u"VENETO"}, {u"S", u"SARDEGNA"}, {u"T", u"LAZIO"},
              {u"V", u"CALABRIA"}}}},
}};
// clang-format on

}  // namespace

QString TrasformaTesto(const QString& testo, int tipo)
{
    // An empty text or a kind outside 1..13 is returned unchanged. The empty check also keeps
    // s.at(0) valid in kind 3.
    if (testo.isEmpty() || tipo < 1 || tipo > 13)
        return testo;
    QString s;
    switch (tipo) {
        case 1:
            return base::Maiuscolo(testo);
        case 2:
            return base::Minuscolo(testo);
        case 3:
            s = base::Minuscolo(testo);
            if (minuscolaAscii(s.at(0)))
                s[0] = s.at(0).toUpper();
            return s;
        case 4:
            s = base::Minuscolo(testo);
            for (qsizetype i = 0; i < s.size(); ++i) {
                // A letter is capitalised only at the start or after a blank: "mario rossi"
                // becomes "Mario Rossi", but "d'amico" keeps its lowercase after the apostrophe.
                if ((i == 0 || s.at(i - 1) == u' ') && minuscolaAscii(s.at(i)))
                    s[i] = s.at(i).toUpper();
            }
            return s;
        case 5:
            return base::MaiuscoleInizialiRomani(testo);
        case 6:
            s = base::MaiuscoleInizialiRomani(testo);
            // Kind 6 is kind 5 with the first letter lowered again.
            if (!s.isEmpty() && maiuscolaAscii(s.at(0)))
                s[0] = s.at(0).toLower();
            return s;
        case 7:
            // "1.234,5" becomes "1234.5": dots and blanks go, then the comma becomes the decimal
            // point.
            return togliPuntiSpazi(testo).replace(u',', u'.');
        case 8:
            return togliPuntiSpazi(testo);
        case 9:
            return base::SoloNumeri(testo);
        case 10:
            return base::SoloAlfanumerici(testo);
        case 11:
            return base::SoloAlfanumericiSpazi(testo);
        case 12:
            return base::CifreIniziali(testo);
        // Reached only for kind 13, given the range check above.
        default:
            return base::SoloLettere(testo);
    }
}

QString NormalizzaValoreCampo(const RecArchivio* arc, const QString& valore, int pos)
{
    if (valore.isEmpty() || !arc || !PosizioneValida(pos, arc->Arita))
        return valore;
    const INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
    // Numeric fields and kinds outside 1..6 leave the value as it is.
    if (c.NUMOK != 0 || c.ARRNM < 1 || c.ARRNM > 6)
        return valore;
    return TrasformaTesto(valore, c.ARRNM);
}

QString RegioneProvincia(const QString& codice)
{
    const QString c = base::Maiuscolo(codice);
    // "EE" and "ST" are checked before the length test; any other code shorter than 2 gives empty.
    if (c == u"EE"_s || c == u"ST"_s)
        return u"STATO ESTERO"_s;
    if (c.size() < 2)
        return {};
    // The first group whose initials hold the first letter decides, and no two groups share a
    // letter. "MI" finds group "M", then "BIN" holds 'I', giving "LOMBARDIA". "AX" finds group "A"
    // and gives empty.
    for (const GruppoProvince& g : gruppiProvince) {
        if (!g.iniziali.contains(c.at(0)))
            continue;
        for (const auto& [seconde, regione] : g.regioni) {
            if (!seconde.isEmpty() && seconde.contains(c.at(1)))
                return regione.toString();
        }
        return {};
    }
    return {};
}

bool PaeseEsteroOk(const QString& testo)
{
    const QString s = base::Maiuscolo(testo.trimmed());
    // Blanks trimmed and case ignored; any other non-empty text counts as foreign.
    return !s.isEmpty() && s != u"IT"_s;
}

bool OpzioneCancelletto(const QString& codice, const QString& opzioni)
{
    const QString o = base::Maiuscolo(opzioni);
    // "#T" turns every code on. Only the options are uppercased, so a lowercase codice matches
    // through "#T" alone.
    return o.contains(u"#T"_s) || o.contains(u'#' + codice);
}

bool CampoTagliaColore(const RecArchivio* arc, int pos)
{
    if (!arc || !arc->DAT.TipoArchArticoliOk || !PosizioneValida(pos, arc->Arita))
        return false;
    return pos == PosizioneCampo(arc, 50) || pos == PosizioneCampo(arc, 51);
}

quint32 ColoreArchivio(Tarchivio tipo, bool chiaro)
{
    quint32 colore = 0xEFEFEF;
    switch (tipo) {
        case AClienti7:
            colore = base::impostazioni().ColoreClienti;
            break;
        case AFornitori7:
            colore = base::impostazioni().ColoreFornitori;
            break;
        case APersonale78:
            colore = 0xFBFBFB;
            break;
        default:
            break;
    }
    // Kinds not matched above keep the default colour. chiaro passes the colour through
    // base::LuminositaColore.
    return chiaro ? base::LuminositaColore(colore, 60) : colore;
}

QString TogliDuePuntiTrattini(const QString& testo)
{
    QString s = testo;
    // Colons and hyphens become blanks one for one, so the length is unchanged.
    s.replace(u':', u' ');
    s.replace(u'-', u' ');
    return s;
}

}  // namespace archive
