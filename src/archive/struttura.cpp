#include "archive/struttura.h"

#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

QString cifre(std::int32_t n)
{
    return QString::number(n);
}

/// Outer blanks and unprintable characters removed; twice, so blanks that stood beside an
/// unprintable character at an end go too and a text read back cleans to itself.
QString pulito(const QString& t)
{
    return base::TestoPulito(base::TestoPulito(t));
}

QString booleano(bool b)
{
    return b ? u"1"_s : QString();
}

template <class F>
void perCampo(int n, F&& f)
{
    for (int p = 1; p <= n; ++p)
        f(p);
}

}  // namespace

LetturaStruttura parseStruttura(QByteArrayView bytes)
{
    LetturaStruttura out;
    StrutturaArchivio& s = out.struttura;
    base::LettoreParametri f(platform::splitCp1252Lines(bytes));
    const auto fine = [&f] { return qsizetype(f.posizione()) >= f.righe().size(); };
    // Texts as the writer stores them, so a name of blanks reads as no name.
    const auto testo = [&f] { return pulito(f.LeggiTesto()); };
    (void)f.LeggiTesto();
    s.Arita = f.LeggiIntero();
    s.NUMARCH = f.LeggiIntero();
    s.TP_ARC = f.LeggiIntero();
    bool fuoriLimite = false;
    if (s.Arita < 0 || s.Arita > MaxCampiArchivio) {
        fuoriLimite = true;
        s.Arita = qBound(0, int(s.Arita), MaxCampiArchivio);
    }
    const int n = s.Arita;
    AzzeraTabellaCampi(s.DatiCampi);
    const auto campo = [&s](int p) -> INF_CAMPI& { return s.DatiCampi[std::size_t(p)]; };

    perCampo(n, [&](int p) {
        INF_CAMPI& c = campo(p);
        c.NomeCampo = testo();
        if (c.NomeCampo.isEmpty())
            c.NomeCampo = u"#"_s;
        c.InizioCampo = f.LeggiIntero();
        c.LunghCampo = f.LeggiIntero();
    });
    if (!fine()) {
        perCampo(n, [&](int p) {
            campo(p).NUMOK = f.LeggiIntero();
            campo(p).ARRNM = f.LeggiIntero();
        });
    }
    perCampo(n, [&](int p) {
        INF_CAMPI& c = campo(p);
        c.LHELP = testo();
        c.LFORM = testo();
        c.NFINF = testo();
        c.NFTAB = testo();
        if (c.NFTAB.isEmpty())
            c.NFTAB = NomeTabellaCampo(Tarchivio(-1), c.NomeCampo, QString(), true);
        c.MODIF = f.LeggiIntero();
    });
    perCampo(n, [&](int p) { campo(p).CampoAttivoOk_0Ana1Ric_Def[0] = f.LeggiBool(); });
    perCampo(n, [&](int p) { campo(p).EsisteTabOk = f.LeggiBool(); });
    perCampo(n, [&](int p) {
        INF_CAMPI& c = campo(p);
        c.TpInfo = f.LeggiIntero();
        c.Colore = f.LeggiIntero();
        c.NumPgVis = f.LeggiIntero();
    });
    bool ricerca = false;
    perCampo(n, [&](int p) {
        campo(p).CampoAttivoOk_0Ana1Ric_Def[1] = f.LeggiBool();
        ricerca = ricerca || campo(p).CampoAttivoOk_0Ana1Ric_Def[1];
    });
    if (!ricerca)
        perCampo(n, [&](int p) {
            campo(p).CampoAttivoOk_0Ana1Ric_Def[1] = campo(p).CampoAttivoOk_0Ana1Ric_Def[0];
        });
    out.datiErrati = f.datiErrati() || fuoriLimite;
    return out;
}

QByteArray formatStruttura(const StrutturaArchivio& s)
{
    QStringList righe;
    const int n = qBound(0, int(s.Arita), MaxCampiArchivio);
    const auto campo = [&s](int p) -> const INF_CAMPI& { return s.DatiCampi[std::size_t(p)]; };
    const auto testo = [&righe](const QString& t) { righe.append(pulito(t)); };
    righe << u"0"_s << cifre(n) << cifre(s.NUMARCH) << cifre(s.TP_ARC);
    perCampo(n, [&](int p) {
        testo(campo(p).NomeCampo);
        righe << cifre(campo(p).InizioCampo) << cifre(campo(p).LunghCampo);
    });
    perCampo(n, [&](int p) { righe << cifre(campo(p).NUMOK) << cifre(campo(p).ARRNM); });
    perCampo(n, [&](int p) {
        const INF_CAMPI& c = campo(p);
        testo(c.LHELP);
        testo(c.LFORM);
        testo(c.NFINF);
        testo(c.NFTAB);
        righe << cifre(c.MODIF);
    });
    perCampo(n, [&](int p) { righe << booleano(campo(p).CampoAttivoOk_0Ana1Ric_Def[0]); });
    perCampo(n, [&](int p) { righe << booleano(campo(p).EsisteTabOk); });
    perCampo(n, [&](int p) {
        righe << cifre(campo(p).TpInfo) << cifre(campo(p).Colore) << cifre(campo(p).NumPgVis);
    });
    perCampo(n, [&](int p) { righe << booleano(campo(p).CampoAttivoOk_0Ana1Ric_Def[1]); });
    return platform::joinCp1252Lines(righe);
}

QString PercorsoStruttura(const QString& nome)
{
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, nome + u".A1K"_s));
}

bool LeggiStrutturaArchivio(QString& nome, std::int32_t& arita, std::int32_t& tipo,
                            TINF_CAMPI& campi, std::int32_t& numero)
{
    const QString percorso = PercorsoStruttura(nome);
    QByteArray bytes;
    if (!leggiFileArchivio(percorso, u"LOAD_A1K"_s, bytes))
        return false;
    base::statoNumeri().UltimoTestoErrato.clear();
    LetturaStruttura letta = parseStruttura(bytes);
    arita = letta.struttura.Arita;
    numero = letta.struttura.NUMARCH;
    tipo = letta.struttura.TP_ARC;
    campi = letta.struttura.DatiCampi;
    base::SegnalaDatiErrati(letta.datiErrati, percorso);
    CaricaCampiAttiviStazione(nome, arita, campi);
    return true;
}

platform::Result ScriviStrutturaArchivio(const QString& nome, std::int32_t arita, std::int32_t tipo,
                                         const TINF_CAMPI& campi, std::int32_t numero)
{
    const QString percorso = PercorsoStruttura(nome);
    const QString copia = u"Sk"_s + QString::number(QRandomGenerator::global()->bounded(3));
    // A copy rather than a rename: a failed write then still leaves the structure in place.
    if (QFile::exists(percorso))
        (void)platform::copyWholeFile(percorso, base::CambiaEstensione(percorso, copia));
    StrutturaArchivio s;
    s.Arita = arita;
    s.NUMARCH = numero;
    s.TP_ARC = tipo;
    s.DatiCampi = campi;
    const QByteArray bytes = formatStruttura(s);
    if (!scriviFileArchivio(percorso, u"SAVE_A1K"_s, bytes))
        return platform::Result::failure(u"Scrittura non riuscita"_s, percorso);
    return platform::Result::success();
}

void CorreggiLunghezzeCampi(std::int32_t arita, TINF_CAMPI& campi)
{
    const int n = qBound(0, int(arita), MaxCampiArchivio);
    bool vecchio = false;
    for (int p = 1; p <= n; ++p)
        vecchio = vecchio || campi[std::size_t(p)].LunghCampo >= 15000;
    if (!vecchio)
        return;
    for (int p = 1; p <= n; ++p) {
        INF_CAMPI& c = campi[std::size_t(p)];
        if (c.LunghCampo >= 15000)
            c.LunghCampo -= 15000;
        if (c.ARRNM > 100)
            c.ARRNM %= 100;
    }
}

void VerificaTabelleCampi(TINF_CAMPI& campi)
{
    const QString cartella = base::cartelle().CartellaArchivi;
    for (int p = 1; p <= MaxCampiArchivio; ++p) {
        INF_CAMPI& c = campi[std::size_t(p)];
        c.EsisteTabOk =
            !c.NFTAB.isEmpty() && QFile::exists(platform::findExistingPath(
                                      base::UnisciPercorso(cartella, c.NFTAB + u".tab"_s)));
    }
}

}  // namespace archive
