#include "archive/ricerca_parametri.h"

#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

QString flag(bool b)
{
    return b ? u"1"_s : QString();
}

}  // namespace

QByteArray formatParametriRicerca(const ParametriRicerca& p)
{
    QStringList r{flag(p.duplicatiPrimo),
                  base::InteroOVuoto(p.condizione2),
                  flag(p.unSolo),
                  base::InteroOVuoto(p.giacenza),
                  base::InteroOVuoto(p.condizione1),
                  base::TestoPulito(p.campo1),
                  base::TestoPulito(p.valore1),
                  base::InteroOVuoto(p.condizione3),
                  base::TestoPulito(p.valore2),
                  base::InteroOVuoto(p.attivi),
                  base::TestoPulito(p.campo2),
                  base::TestoPulito(p.campo3),
                  base::TestoPulito(p.valore3),
                  flag(p.riga2),
                  flag(p.riga3),
                  flag(p.soloLettereNumeri),
                  flag(p.avvia),
                  base::InteroOVuoto(p.azione),
                  base::InteroOVuoto(p.colonna)};
    while (r.size() < RigheParametriRicerca - 1)
        r << QString();
    r << u"ScNfilVx9Ukj"_s;
    return platform::joinCp1252Lines(r);
}

ParametriRicerca parseParametriRicerca(QByteArrayView bytes, bool& errore)
{
    const QStringList righe = platform::splitCp1252Lines(bytes);
    const auto riga = [&righe](int n) { return n <= righe.size() ? righe[n - 1] : QString(); };
    const auto si = [&](int n) { return riga(n) == u"1"_s; };
    const auto intero = [&](int n) { return base::TestoInInteroErr(riga(n), errore); };
    const auto indice = [&](int n, int conteggio) {
        return base::LimitaIndice(base::TestoInIntero(riga(n)), conteggio);
    };
    ParametriRicerca p;
    p.duplicatiPrimo = si(1);
    p.condizione2 = indice(2, NumCondizioniRicerca);
    p.unSolo = si(3);
    p.giacenza = indice(4, NumScelteGiacenza);
    p.condizione1 = indice(5, NumCondizioniRicerca);
    p.campo1 = riga(6);
    p.valore1 = riga(7);
    p.condizione3 = indice(8, NumCondizioniRicerca);
    p.valore2 = riga(9);
    p.attivi = intero(10);
    p.campo2 = riga(11);
    p.campo3 = riga(12);
    p.valore3 = riga(13);
    p.riga2 = si(14);
    p.riga3 = si(15);
    p.soloLettereNumeri = si(16);
    p.avvia = si(17);
    p.azione = intero(18);
    p.colonna = intero(19);
    return p;
}

void SalvaParametriRicerca(const QString& file, const ParametriRicerca& p)
{
    if (file.isEmpty())
        return;
    if (!platform::writeWholeFile(file, formatParametriRicerca(p)).ok)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
}

bool CaricaParametriRicerca(const QString& file, ParametriRicerca& p)
{
    if (file.isEmpty())
        return false;
    QFile f(file);
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + file, codice))
        return false;
    bool errore = false;
    p = parseParametriRicerca(f.readAll(), errore);
    base::SegnalaDatiErrati(errore, file);
    return true;
}

QString FileRicercaMemorizzata(const RecArchivio& arc, int maschera)
{
    return base::PercorsoTmp(u"Ric_"_s + QString::number(maschera) + u'_' +
                             QString::number(SlotBloccoArchivio(arc)) + u".tmp"_s);
}

QString FileBloccoRicerca(int slot)
{
    return base::PercorsoTmp(u"RicBlocca_"_s + QString::number(slot) + u".tmp"_s);
}

QString FileDefaultRicerca(const RecArchivio& arc)
{
    QString estensione = u"~14"_s;
    if (arc.TipoArc7 == AClienti7)
        estensione = u"~12"_s;
    else if (arc.TipoArc7 == AFornitori7)
        estensione = u"~13"_s;
    else if (arc.TipoArc7 == APersonale78)
        estensione = u"~15"_s;
    return base::PercorsoSysUtente(u"Default."_s + estensione);
}

}  // namespace archive
