/*
 * Looks up interface phrases in one shared StatoTraduzione dictionary, which is loaded from a data
 * file on the first lookup while DizionarioDaCaricare is set. TraduciFrase drops "&" markers and
 * splits the phrase into the non-letters before it, a core from its first to its last letter, and
 * the non-letters after it. It finds the core by exact key or by its upper-case letters, then puts
 * the translation back between the same outer parts. A core that is not found, while collection is
 * on and the language is 1, is appended to the in-memory lists and to the file. statoTraduzione
 * hands a platform StateReset a callback that puts the state back to its defaults.
 */
#include "base/traduzione.h"

#include "base/file_parametri.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QScopeGuard>

#include <array>

using namespace Qt::StringLiterals;

namespace base {

namespace {

const QString nomeDizionario = u"Dizionario_KVZ.dat"_s;
constexpr qsizetype maxParte = 1000;
// Set while the full-dictionary error is being reported, so the texts of that error are not
// collected in turn.
bool reportingFull = false;

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'à' || u == u'è' ||
           u == u'é' || u == u'ì' || u == u'ò' || u == u'ù';
}

/// The core as looked up when no key equals it: accents spelled out, letters only.
QString normalizedCore(const QString& nucleo)
{
    QString s = nucleo;
    s.replace(u'à', u"a'"_s);
    s.replace(u'è', u"e'"_s);
    s.replace(u'é', u"e'"_s);
    s.replace(u'ì', u"i'"_s);
    s.replace(u'ò', u"o'"_s);
    s.replace(u'ù', u"u'"_s);
    s.replace(u"''"_s, u"'"_s);
    // Accents become their base letter, since the apostrophes are dropped too: "Città" gives
    // "Citta'" and then "CITTA".
    return SoloLettereMaiuscole(s);
}

}  // namespace

StatoTraduzione& statoTraduzione()
{
    static const platform::StateReset reset{[] { statoTraduzione() = {}; }};
    static StatoTraduzione stato;
    return stato;
}

bool TraduzioneAttiva()
{
    // Because this is constant, only attivaPerTest turns lookups on.
    return false;
}

bool translationLayerOn()
{
    return TraduzioneAttiva() || statoTraduzione().attivaPerTest;
}

QString TraduciFrase(const QString& frase)
{
    // The original text, "&" included, is returned on every path except a found translation.
    const QString risultato = frase;
    if (frase.size() <= 1)
        return risultato;
    QString lavoro = frase;
    // "A & B" becomes "A B" and "Apri &File" becomes "Apri File".
    lavoro.replace(u" & "_s, u" "_s);
    lavoro.remove(u'&');
    if (lavoro.isEmpty())
        return risultato;
    if (!translationLayerOn())
        return risultato;

    const PartiFrase parti = DividiFrase(lavoro);
    if (parti.nucleo.isEmpty())
        return risultato;
    StatoTraduzione& st = statoTraduzione();
    if (st.DizionarioDaCaricare)
        CaricaDizionario();

    // An exact key is tried first. The fallback compares each key's upper-case letters, so the key
    // "Citta'" matches the core "Città".
    qsizetype trovata = st.FrasiDizionario.indexOf(parti.nucleo);
    if (trovata < 0) {
        const QString cercata = normalizedCore(parti.nucleo);
        for (qsizetype i = 0; i < st.FrasiDizionario.size(); ++i) {
            if (SoloLettereMaiuscole(st.FrasiDizionario[i]) == cercata) {
                trovata = i;
                break;
            }
        }
    }
    if (trovata >= 0) {
        // An empty translation, or an index past the translations, falls back to the core, so "
        // Salva:" stays "  " + "Salva" + ":".
        QString traduzione = st.TraduzioniDizionario.value(trovata);
        if (traduzione.isEmpty())
            traduzione = parti.nucleo;
        return parti.prefisso + traduzione + parti.suffisso;
    }

    if (st.RaccoltaFrasiOk && st.LinguaInterfaccia == 1 && !reportingFull &&
        FraseDaRaccogliere(parti.nucleo)) {
        if (st.NumFrasiDizionario >= MaxFrasiDizionario) {
            // The error's own texts pass through here: they must not be collected,
            // or a full dictionary would report itself without end.
            reportingFull = true;
            const auto reset = qScopeGuard([] { reportingFull = false; });
            ErroreTr(u"Superata capienza Dizionario"_s);
        } else {
            st.FrasiDizionario.append(parti.nucleo);
            st.TraduzioniDizionario.append(parti.nucleo);
            ++st.NumFrasiDizionario;
        }
        AggiungiFraseDizionario(parti.nucleo);
    }
    // A phrase the dictionary lacks passes unchanged, as every phrase does with the layer off.
    return risultato;
}

QString Traduci(const QString& frase)
{
    return TraduciFrase(frase);
}

QString TraduciCornice(const QString& testo)
{
    if (StringaVuota(testo))
        return {};
    return u' ' + TraduciFrase(testo) + u' ';
}

namespace {

// "Lingua.dat": the language of the interface.
const RigaParametri kLingua[] = {
    righe::riga(TipoRiga::Intero, campo<&statoTraduzione, &StatoTraduzione::LinguaInterfaccia>()),
};

}  // namespace

void LeggiLingua()
{
    StatoTraduzione& st = statoTraduzione();
    // Reset first, so a missing file or value ends as 1 below.
    st.LinguaInterfaccia = -1;
    QStringList righe;
    if (platform::readTextLines(platform::findExistingPath(PercorsoSys(u"Lingua.dat"_s)), righe)) {
        LettoreParametri f(std::move(righe));
        LeggiRighe(f, kLingua);
    }
    if (st.LinguaInterfaccia < 1)
        st.LinguaInterfaccia = 1;
}

void CaricaDizionario()
{
    LeggiLingua();
    StatoTraduzione& st = statoTraduzione();
    st.FrasiDizionario.clear();
    st.TraduzioniDizionario.clear();
    st.NumFrasiDizionario = 0;
    st.DizionarioDaCaricare = false;
    QStringList righe;
    if (!platform::readTextLines(platform::findExistingPath(PercorsoDati(nomeDizionario)), righe))
        return;
    // Lines past MaxFrasiDizionario are ignored.
    const qsizetype quante = std::min<qsizetype>(righe.size(), MaxFrasiDizionario);
    for (qsizetype r = 0; r < quante; ++r) {
        QString lista = righe[r];
        QString chiave;
        QString traduzione;
        // Fields are split by bars. Field 1 is the key and field LinguaInterfaccia is the
        // translation, so "Salva|Save" with language 2 gives the key "Salva" and the translation
        // "Save". For language 1 the translation is the key itself. A line with fewer fields
        // leaves the translation empty.
        for (int campo = 1; campo <= std::max(st.LinguaInterfaccia, 1); ++campo) {
            if (lista.isEmpty() && campo > 1)
                break;
            const QString valore = TogliSpazi(EstraiCampoBarra(lista));
            if (campo == 1)
                chiave = valore;
            if (campo == st.LinguaInterfaccia)
                traduzione = valore;
        }
        st.FrasiDizionario.append(chiave);
        st.TraduzioniDizionario.append(traduzione);
    }
    st.NumFrasiDizionario = int(quante);
}

PartiFrase DividiFrase(const QString& frase)
{
    PartiFrase parti;
    qsizetype primo = -1;
    qsizetype ultimo = -1;
    for (qsizetype i = 0; i < frase.size(); ++i) {
        if (isLetter(frase[i])) {
            if (primo < 0)
                primo = i;
            ultimo = i;
        }
    }
    // A phrase without letters is all prefix, and its empty core makes TraduciFrase return it
    // unchanged.
    if (primo < 0) {
        parti.prefisso = frase.left(maxParte);
        return parti;
    }
    // Each part is capped at maxParte characters. "-- Ok!" splits into "-- ", "Ok" and "!".
    parti.prefisso = frase.left(std::min(primo, maxParte));
    parti.nucleo = frase.mid(primo, std::min(ultimo - primo + 1, maxParte));
    parti.suffisso = frase.mid(ultimo + 1, maxParte);
    return parti;
}

QString SoloLettereMaiuscole(const QString& testo)
{
    QString r;
    r.reserve(testo.size());
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        // Only ASCII letters are kept; accented letters and every other character are dropped.
        if (u >= u'a' && u <= u'z')
            r.append(QChar(u - u'a' + u'A'));
        else if (u >= u'A' && u <= u'Z')
            r.append(c);
    }
    return r;
}

bool FraseDaRaccogliere(const QString& nucleo)
{
    // The names are matched as substrings, so any core whose cleaned form contains "EDIT" or
    // "LABEL" is never collected.
    static const std::array<QString, 13> nomiControlli = {
        u"LABEL"_s,  u"TABSHEET"_s, u"MENUITEM"_s, u"PANEL"_s,      u"BITBTN"_s,
        u"BUTTON"_s, u"CHECKBOX"_s, u"GROUPBOX"_s, u"RADIOGROUP"_s, u"STRINGGRID"_s,
        u"JVS"_s,    u"COMBOBOX"_s, u"EDIT"_s};
    const QString u = MaiuscoloPulito(nucleo);
    if (u.isEmpty())
        return false;
    for (const QString& nome : nomiControlli) {
        if (u.contains(nome))
            return false;
    }
    return true;
}

void AggiungiFraseDizionario(const QString& frase)
{
    // A line that cannot be written is skipped without a message.
    (void)platform::appendTextLine(platform::findExistingPath(PercorsoDati(nomeDizionario)), frase);
}

bool DaTradurreConTimbro(int& timbroLingua)
{
    if (!translationLayerOn())
        return false;
    const int lingua = statoTraduzione().LinguaInterfaccia;
    // A stamp above 1 is never translated again. For example, with language 1 a stamp of -1
    // becomes 1 and returns true, and the next call returns false.
    if (timbroLingua > 1 || timbroLingua == lingua)
        return false;
    timbroLingua = lingua;
    return true;
}

}  // namespace base
