#include "shell/dati_sistema.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

int massimoPostazioni()
{
    return qMax(1, base::statoMultiutente().MaxUtenti);
}

// The reserved lines of "brvSys.dat" the dialog's OK resets.
constexpr int rigaTestoAzzerata = 338;
constexpr int rigaNumeroAzzerata = 370;

}  // namespace

ServiziDatiSistema& serviziDatiSistema()
{
    static const platform::StateReset reset{[] { serviziDatiSistema() = {}; }};
    static ServiziDatiSistema s;
    return s;
}

ValoriDatSys ValoriDaImpostazioni()
{
    const base::Impostazioni& s = base::impostazioni();
    const base::Ultima& u = base::ultima();
    const base::Cartelle& c = base::cartelle();
    ValoriDatSys v;
    v.SeparatoreMigliaia = s.SeparatoreMigliaia;
    v.TroncaDecimaliOk = s.TroncaDecimaliOk;
    v.RiportaArrotImpostaOk = s.RiportaArrotImpostaOk;
    v.TipoArrImportiPN = s.TipoArrImportiPN;
    v.TipoArrMoneta2 = s.TipoArrMoneta2;
    v.TipoArrQuantita = s.TipoArrQuantita;
    v.TipoArrPercPiu = s.TipoArrPercPiu;
    v.TipoArrPercMeno = s.TipoArrPercMeno;
    v.TipoArrImporti = s.TipoArrImporti;
    v.TipoArrPrezziVendita = s.TipoArrPrezziVendita;
    v.TipoArrPrezziAcquisto = s.TipoArrPrezziAcquisto;
    v.TipoArrEstrattiConto = s.TipoArrEstrattiConto;
    v.TipoArrScadenze = s.TipoArrScadenze;
    v.TipoArrAltro = s.TipoArrAltro;
    v.TipoArrImportiDoc = s.TipoArrImportiDoc;

    v.NomePostazione = s.NomePostazione;
    v.NumPostazione = qBound(1, s.NumPostazione, massimoPostazioni());
    v.CartellaServer = c.CartellaServer;
    v.CartellaPrimaNota = c.CartellaPrimaNota;
    v.CartellaScambio = c.CartellaScambio;
    v.cartelleDefault = s.ModoCartelle == 1;

    v.SalvataggioOk = s.SalvataggioOk;
    v.SalvaAvvioOk = s.SalvaAvvioOk;
    v.SalvaUscitaOk = s.SalvaUscitaOk;
    v.SalvaGiornoOk = s.SalvaGiornoOk;
    v.OraSalvataggio = s.OraSalvataggio;
    v.MinutiSalvataggio = s.MinutiSalvataggio;
    v.SoloModificatiOk = s.SoloModificatiOk;
    v.ConfermaSalvataggioOk = s.ConfermaSalvataggioOk;
    v.SalvaFileAccessori = s.SalvaFileAccessori;
    v.SalvaCartellaOk = {s.SalvaCartella1Ok, s.SalvaCartella2Ok, s.SalvaCartella3Ok};
    v.CartellaSalvataggio = {s.CartellaSalvataggio1, s.CartellaSalvataggio2,
                             s.CartellaSalvataggio3};
    v.GiorniSalvataggio = {s.GiorniSalvataggio1, s.GiorniSalvataggio2, s.GiorniSalvataggio3};
    v.UltimoSalvataggio = {u.UltimoSalvataggio1, u.UltimoSalvataggio2, u.UltimoSalvataggio3};
    for (std::size_t i = 0; i < 3; ++i)
        v.ultimoSalvataggioVisibile[i] = v.SalvaCartellaOk[i] && v.UltimoSalvataggio[i] > 100;
    v.Cartella3Mensile = s.Cartella3Mensile != 0;

    v.IntestazioneStudio = statoNote().IntestazioneStudio;
    v.Firma1 = s.Firma1;
    v.Firma2 = s.Firma2;
    v.Firma3 = s.Firma3;

    v.NumProgrPN = QString::number(base::statoRoutineVarie().NumProgrPN);
    v.GestioneCodiciMov = s.GestioneCodiciMov;
    v.VisProgressivoOk = s.VisProgressivoOk;
    v.ScrittaContoRapido1 = u.ScrittaContoRapido1;
    v.ScrittaContoRapido2 = u.ScrittaContoRapido2;
    v.ApriSchedaRapidaOk = u.ApriSchedaRapidaOk;

    v.ConvDescrizioni = s.ConvDescrizioni;
    v.DopoCreazionePdf = s.DopoCreazionePdf;

    v.StampaDataOk = s.StampaDataOk;
    v.ComandiRiservatiOk = statoProgramma().ComandiRiservatiOk;
    v.PrefissoPdf = s.PrefissoPdf;
    v.FattoreScalaPdf = base::FormattaNumero(30, false, s.FattoreScalaPdf);
    v.ComandiConversioneOk = s.ComandiConversioneOk;
    v.PdfSenzaSpaziOk = u.PdfSenzaSpaziOk;
    v.AnnoDueCifreOk = s.AnnoDueCifreOk;
    v.SelCartellePrecOk = s.SelCartellePrecOk;

    v.ConfermaChiusuraOk = s.ConfermaChiusuraOk;
    v.TouchScreenOk = s.TouchScreenOk;
    v.ColoriFinestreOk = s.ColoriFinestreOk;
    v.ColoreChiaro = s.ColoreChiaro;
    v.ColoreScuro = s.ColoreScuro;
    v.ScalaFinestreOk = s.ScalaFinestreOk;
    v.ScalaFinestre = TestoScalaFinestre(s.ScalaFinestre);
    v.AperturaFinestre = s.AperturaFinestre;
    v.CarattereTabelle = s.CarattereTabelle;
    v.AltezzaRigheTab = qMin(s.AltezzaRigheTab, 50);
    v.MargineSxTab = s.MargineSxTab;
    v.MargineDxTab = s.MargineDxTab;
    v.ColoreClienti = s.ColoreClienti;
    v.ColoreFornitori = s.ColoreFornitori;
    v.ColoreIntestTabelle = s.ColoreIntestTabelle;
    v.CarattereStampa = s.CarattereStampa;
    v.EvidenziaRigaOk = s.EvidenziaRigaOk;
    v.IntestNerettoOk = s.IntestNerettoOk;
    return v;
}

void ControlliInImpostazioni(ValoriDatSys v)
{
    base::Impostazioni& s = base::impostazioni();
    base::Ultima& u = base::ultima();
    base::Cartelle& c = base::cartelle();
    bool errore = false;

    // 1. The heading lines, kept in a file of their own.
    if (v.IntestazioneStudio != statoNote().IntestazioneStudio) {
        statoNote().IntestazioneStudio = v.IntestazioneStudio;
        if (!SalvaIntestazioneStudio())
            base::ErroreTrPiu(u"Nel salvataggio dati"_s, PercorsoIntestazioneStudio());
    }

    // 2. Check boxes, the window-opening list and the window size.
    s.TroncaDecimaliOk = v.TroncaDecimaliOk;
    s.RiportaArrotImpostaOk = v.RiportaArrotImpostaOk;
    s.SalvataggioOk = v.SalvataggioOk;
    s.SalvaAvvioOk = v.SalvaAvvioOk;
    s.SalvaUscitaOk = v.SalvaUscitaOk;
    s.SalvaGiornoOk = v.SalvaGiornoOk;
    s.SoloModificatiOk = v.SoloModificatiOk;
    s.ConfermaSalvataggioOk = v.ConfermaSalvataggioOk;
    s.SalvaCartella1Ok = v.SalvaCartellaOk[0];
    s.SalvaCartella2Ok = v.SalvaCartellaOk[1];
    s.SalvaCartella3Ok = v.SalvaCartellaOk[2];
    s.Cartella3Mensile = v.Cartella3Mensile ? 1 : 0;
    s.VisProgressivoOk = v.VisProgressivoOk;
    u.ApriSchedaRapidaOk = v.ApriSchedaRapidaOk;
    s.StampaDataOk = v.StampaDataOk;
    statoProgramma().ComandiRiservatiOk = v.ComandiRiservatiOk;
    s.ComandiConversioneOk = v.ComandiConversioneOk;
    u.PdfSenzaSpaziOk = v.PdfSenzaSpaziOk;
    s.AnnoDueCifreOk = v.AnnoDueCifreOk;
    s.SelCartellePrecOk = v.SelCartellePrecOk;
    s.AperturaFinestre = v.AperturaFinestre;
    s.ScalaFinestreOk = v.scalaFinestreVisibile && v.ScalaFinestreOk;
    s.ScalaFinestre = ScalaDaTesto(v.ScalaFinestre, errore);

    // 3. The interface boxes and two reserved lines of the settings file.
    s.ColoriFinestreOk = v.ColoriFinestreOk;
    s.EvidenziaRigaOk = v.EvidenziaRigaOk;
    s.IntestNerettoOk = v.IntestNerettoOk;
    s.ConfermaChiusuraOk = v.ConfermaChiusuraOk;
    s.TouchScreenOk = v.TouchScreenOk;
    base::statoSistema().testoRiservato[rigaTestoAzzerata].clear();
    base::statoSistema().numeroRiservato[rigaNumeroAzzerata] = 0;

    // 4. The twelve picture codes.
    s.TipoArrImportiPN = v.TipoArrImportiPN;
    s.TipoArrMoneta2 = v.TipoArrMoneta2;
    s.TipoArrQuantita = v.TipoArrQuantita;
    s.TipoArrPercPiu = v.TipoArrPercPiu;
    s.TipoArrPercMeno = v.TipoArrPercMeno;
    s.TipoArrImporti = v.TipoArrImporti;
    s.TipoArrPrezziVendita = v.TipoArrPrezziVendita;
    s.TipoArrPrezziAcquisto = v.TipoArrPrezziAcquisto;
    s.TipoArrEstrattiConto = v.TipoArrEstrattiConto;
    s.TipoArrScadenze = v.TipoArrScadenze;
    s.TipoArrAltro = v.TipoArrAltro;
    s.TipoArrImportiDoc = v.TipoArrImportiDoc;

    // 5. The PDF scale.
    s.FattoreScalaPdf = base::TestoInNumeroErr(v.FattoreScalaPdf, 30, errore);
    if (s.FattoreScalaPdf < 0.01)
        s.FattoreScalaPdf = 1.332;

    // 6. Backup folders.
    s.CartellaSalvataggio1 = v.CartellaSalvataggio[0].trimmed();
    s.CartellaSalvataggio2 = v.CartellaSalvataggio[1].trimmed();
    s.CartellaSalvataggio3 = v.CartellaSalvataggio[2].trimmed();

    // 7. Folder mode.
    if (v.cartelleDefault) {
        s.ModoCartelle = 1;
        v.CartellaPrimaNota = v.CartellaServer;
    } else {
        s.ModoCartelle = 2;
    }

    // 8. A new data folder is loaded only by the next start.
    const bool serverCambiato = v.CartellaServer != c.CartellaServer;
    if (serverCambiato || v.CartellaPrimaNota != c.CartellaPrimaNota)
        base::MessaggioTr(
            u"Uscire e rientrare nel programma per consentire il caricamento dei dati"_s);

    // 9. The folders. The PDF and invoice folders follow the server folder only when it
    // changed: they may have been set apart from it.
    const QString docPdf = serverCambiato ? v.CartellaServer : c.CartellaPdfDocumenti;
    const QString xml = serverCambiato ? v.CartellaServer : c.CartellaXmlFatture;
    base::ImpostaCartelleDati(v.CartellaServer, v.CartellaPrimaNota, docPdf, v.CartellaScambio,
                              xml);
    s.CartellaRiservata.clear();

    // 10. Texts.
    s.NomePostazione = v.NomePostazione;
    s.PrefissoPdf = v.PrefissoPdf;
    s.Firma1 = v.Firma1;
    s.Firma2 = v.Firma2;
    s.Firma3 = v.Firma3;
    u.ScrittaContoRapido1 = v.ScrittaContoRapido1;
    u.ScrittaContoRapido2 = v.ScrittaContoRapido2;

    // 11. Spins.
    s.OraSalvataggio = v.OraSalvataggio;
    s.MinutiSalvataggio = v.MinutiSalvataggio;
    s.GiorniSalvataggio1 = v.GiorniSalvataggio[0];
    s.GiorniSalvataggio2 = v.GiorniSalvataggio[1];
    s.GiorniSalvataggio3 = v.GiorniSalvataggio[2];
    s.CarattereStampa = v.CarattereStampa;
    s.AltezzaRigheTab = v.AltezzaRigheTab;
    s.MargineSxTab = v.MargineSxTab;
    s.MargineDxTab = v.MargineDxTab;
    s.CarattereTabelle = v.CarattereTabelle;

    // 12. Colours.
    s.ColoreClienti = v.ColoreClienti;
    s.ColoreFornitori = v.ColoreFornitori;
    s.ColoreIntestTabelle = v.ColoreIntestTabelle;
    s.ColoreChiaro = v.ColoreChiaro;
    s.ColoreScuro = v.ColoreScuro;
    base::ColoriGradienteDefault();

    // 13. Workstation.
    s.NumPostazione = qBound(1, v.NumPostazione, massimoPostazioni());
    s.PostazionePrincipaleOk = s.NumPostazione == 1;

    // 14. Choices and the last backups whose date was shown.
    s.ConvDescrizioni = v.ConvDescrizioni;
    s.GestioneCodiciMov = v.GestioneCodiciMov;
    s.DopoCreazionePdf = v.DopoCreazionePdf;
    s.SeparatoreMigliaia = v.SeparatoreMigliaia;
    s.SalvaFileAccessori = v.SalvaFileAccessori;
    int* const ultimi[] = {&u.UltimoSalvataggio1, &u.UltimoSalvataggio2, &u.UltimoSalvataggio3};
    for (std::size_t i = 0; i < 3; ++i) {
        if (v.ultimoSalvataggioVisibile[i])
            *ultimi[i] = v.UltimoSalvataggio[i];
    }

    // 15. The shared files of a new server folder, then what to report.
    if (serverCambiato) {
        base::LeggiSysMul();
        base::LeggiMulti();
    }
    base::SegnalaDatiErrati(errore, u"Dati di Sistema"_s);
    if (serviziDatiSistema().ControllaContiAutomatici)
        serviziDatiSistema().ControllaContiAutomatici();
}

void PreparaDatiSistema()
{
    base::LeggiSys();
    base::LeggiMulti();
    if (base::serviziAvvio().LoadNumProgrPNota)
        base::serviziAvvio().LoadNumProgrPNota(false);
    CaricaIntestazioneStudio();
    if (!base::ScriviUltima())
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, base::PercorsoUltima());
}

bool ConfermaDatiSistema()
{
    if (serviziDatiSistema().ControllaCampiConai)
        serviziDatiSistema().ControllaCampiConai();
    // Each file is written even when an earlier one failed.
    const bool sys = base::ScriviSys();
    const bool multi = base::ScriviMulti();
    const bool ultima = base::ScriviUltima();
    if (!sys || !multi || !ultima) {
        base::ErroreTr(u"Nel salvataggio dati"_s);
        return false;
    }
    return true;
}

void AnnullaDatiSistema()
{
    base::LeggiUltima();
    base::LeggiSys();
}

void AggiornaNumeroPrimaNota(const QString& testo)
{
    const int numero = base::TestoInInteroMsg(testo);
    base::statoRoutineVarie().NumProgrPN = numero;
    if (serviziDatiSistema().impostaNumProgrPN2)
        serviziDatiSistema().impostaNumProgrPN2(numero);
    if (base::serviziAvvio().SaveNumProgrPNota)
        base::serviziAvvio().SaveNumProgrPNota(true);
}

bool CodicePaginaValido(int codice)
{
    return std::find(CodiciPagine.begin(), CodiciPagine.end(), codice) != CodiciPagine.end();
}

QString TitoloPaginaCodice(int codice)
{
    switch (codice) {
        case 30:
            return u"Arrotondamenti"_s;
        case 31:
            return u"Arrotondamenti -> Cifre decimali"_s;
        case 40:
            return u"Archivi"_s;
        case 41:
            return u"Archivi -> Cartelle"_s;
        case 50:
            return u"Salvataggio (backup)"_s;
        case 51:
            return u"Salvataggio -> Cartelle di salvataggio"_s;
        case 60:
            return u"Personalizza -> Dati Utente"_s;
        case 70:
            return u"Prima Nota Contabile"_s;
        case 80:
            return u"Automatismi"_s;
        case 90:
            return u"Personalizza"_s;
        case 92:
            return u"Personalizza -> Interfaccia"_s;
        default:
            return {};
    }
}

std::vector<NodoPagina> AlberoPagine(int modo, int& codiceSelezionato)
{
    if (modo == 1 || modo == 2) {
        codiceSelezionato = 41;
        return {{u"Multiutenza"_s, 40, {{u"Cartelle"_s, 41, {}}}}};
    }
    codiceSelezionato = 90;
    return {
        {u"Archivi"_s, 40, {{u"Cartelle"_s, 41, {}}}},
        {u"Arrotondamenti"_s, 30, {{u"Cifre decimali"_s, 31, {}}}},
        {u"Automatismi"_s, 80, {}},
        {u"Personalizza"_s, 90, {{u"Interfaccia"_s, 92, {}}, {u"Dati Utente"_s, 60, {}}}},
        {u"Prima Nota Contabile"_s, 70, {}},
        {u"Salvataggio (backup)"_s, 50, {{u"Cartelle di salvataggio"_s, 51, {}}}},
    };
}

QString RigaIndiceCerca(const QString& didascalia, int codice)
{
    QString testo = didascalia.trimmed();
    testo.replace(u'|', u' ');
    return testo + u"  |  "_s + QString::number(codice);
}

QString DidascaliaGruppo(const QString& titolo, const QStringList& voci)
{
    QString testo = titolo;
    for (const QString& v : voci) {
        if (v.size() > 3)
            testo += u" > "_s + v;
    }
    return testo;
}

QStringList CercaImpostazione(const QStringList& indice, const QString& testo)
{
    const QString cercato = testo.trimmed().toUpper();
    QStringList trovate;
    if (cercato.isEmpty())
        return trovate;
    for (const QString& riga : indice) {
        if (riga.toUpper().contains(cercato))
            trovate.append(riga);
    }
    return trovate;
}

QString DidascaliaRigaCerca(const QString& riga)
{
    return riga.section(u'|', 0, 0).trimmed();
}

int CodiceRigaCerca(const QString& riga)
{
    bool ok = false;
    const int codice = riga.section(u'|', 1, 1).trimmed().toInt(&ok);
    return ok ? codice : 0;
}

platform::Result SalvaIndiceCerca(const QString& percorso, const std::vector<VoceCerca>& voci)
{
    QStringList righe;
    for (const VoceCerca& v : voci) {
        QString didascalia = v.didascalia.trimmed();
        didascalia.replace(u'|', u' ');
        righe.append(didascalia + u"   |   "_s + TitoloPaginaCodice(v.codice) + u"   |   1"_s);
    }
    return platform::writeTextLines(percorso, righe);
}

int NumeroHelpSuggerimento(const QString& suggerimento)
{
    if (suggerimento.size() <= 2)
        return 0;
    const qsizetype p = suggerimento.indexOf(u'§');
    if (p < 0)
        return 0;
    bool ok = false;
    const int n = suggerimento.mid(p + 1, 10).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QStringList VociScalaFinestre()
{
    return {u"75%"_s,  u"80%"_s,  u"85%"_s,  u"90%"_s,  u"95%"_s,  u"100%  (scelta consigliata)"_s,
            u"105%"_s, u"110%"_s, u"115%"_s, u"120%"_s, u"125%"_s, u"130%"_s,
            u"135%"_s, u"140%"_s, u"145%"_s, u"150%"_s};
}

QString TestoScalaFinestre(int percentuale)
{
    if (percentuale == 0 || percentuale == 100)
        return u"100 % (scelta consigliata)"_s;
    return QString::number(percentuale) + u'%';
}

int ScalaDaTesto(const QString& testo, bool& errore)
{
    QString parola = testo.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
    parola.remove(u'%');
    return base::TestoInInteroErr(parola, errore);
}

QString PercorsoIntestazioneStudio()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"IntestazioneStudio.txt"_s);
}

void CaricaIntestazioneStudio()
{
    std::array<QString, 8>& righe = statoNote().IntestazioneStudio;
    righe = {};
    QStringList lette;
    if (!QFile::exists(PercorsoIntestazioneStudio()) ||
        !platform::readTextLines(PercorsoIntestazioneStudio(), lette))
        return;
    for (qsizetype i = 0; i < lette.size() && i < qsizetype(righe.size()); ++i)
        righe[std::size_t(i)] = lette.at(i);
}

platform::Result SalvaIntestazioneStudio()
{
    QStringList righe;
    for (const QString& r : statoNote().IntestazioneStudio)
        righe.append(r);
    return platform::writeTextLines(PercorsoIntestazioneStudio(), righe);
}

}  // namespace shell
