#pragma once

// Every system setting of a run in one struct, with the defaults before the files are read.

#include <QString>

#include <array>

namespace base {

/// The system settings of this run, with the defaults they have before the
/// settings files are loaded. One field per setting, named as in the files.
struct Impostazioni {
    int SeparatoreMigliaia = 1;  // 0 ".", 1 blank, 2 none
    bool TroncaDecimaliOk = true;
    double CambioLireEuro = 1936.27;  // lire per euro
    bool FiltroOrdinamentoOk = true;
    bool MultiutenteOk = false;
    int NumPostazione = 0;
    QString NomePostazione;
    bool AnnoDueCifreOk = false;
    bool StampaDataOk = true;
    int ConvDescrizioni = 1;  // 0 upper case, 1 unchanged, 2 initials upper case
    int TipoArrPercMeno = 22;
    bool VisProgressivoOk = false;
    bool SuffissoPercorsiOk = true;
    bool ColoriFinestreOk = false;
    quint32 ColoreChiaro = 0xF0FBFF;
    quint32 ColoreScuro = 0x4080FF;
    QString PrefissoRiferimentoDdt;
    int NumAzienda = 0;  // working company, 0 for the first
    QString NomeAzienda;
    QString CartellaEdi;  // EDI and Filconad exports; CartellaScambio when empty
    QString CartellaCsv;  // CSV exports; CartellaScambio when empty
    QString ChiaveMascheraTesto = QStringLiteral("v4r8z1q6");  // key of MascheraTesto
    /// The administrator password while the users file holds none.
    QString defaultAdministratorPassword = QStringLiteral("TELU BRA");

    // "brvSys.dat" and "brvSysMul.dat"; defaults as ImpostaDefaultSistema sets them.
    double AliquotaIvaDefault = 22;
    bool PrezziIvaInclusa1Ok = false;
    bool PrezziIvaInclusa2Ok = false;
    int GestioneTaglie = 0;
    int TipoArrPrezziVendita = 12;
    int TipoArrImporti = 12;
    int TipoArrImportiPN = 12;
    int TipoArrMoneta2 = 1;
    int TipoArrEstrattiConto = 12;
    int TipoArrScadenze = 12;
    int TipoArrQuantita = 14;
    int TipoArrPercPiu = 14;
    /// Picture code of each additional document-row column; not in the files yet.
    std::array<int, 12> TipoArrColAgg{11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
    bool OpzioneSys017 = true;
    int OpzioneSys018 = 1;
    int CarattereStampa = 9;     // printer font size, points
    int CarattereAnteprima = 9;  // preview font size, points; a copy of CarattereStampa
    bool OpzioneSys021 = false;
    int OpzioneSys022 = 0;
    QString CodMovIncassi = QStringLiteral("EIF01");
    QString CodMovPagamenti = QStringLiteral("UPF01");
    bool OpzioneSys027 = false;
    bool PostazionePrincipaleOk = true;  // station 1 of a multi-user installation
    bool SalvataggioOk = true;
    bool ConfermaSalvataggioOk = false;
    bool SoloModificatiOk = true;
    bool SalvaCartella1Ok = true;
    bool SalvaCartella2Ok = true;
    bool SalvaCartella3Ok = true;
    bool SalvaAvvioOk = false;
    bool SalvaUscitaOk = true;
    bool SalvaGiornoOk = false;
    int OraSalvataggio = 13;
    int MinutiSalvataggio = 30;
    int GiorniSalvataggio1 = 1;  // ImpostaDefaultSistema draws 1..11
    int GiorniSalvataggio2 = 1;  // 1..37
    int GiorniSalvataggio3 = 1;  // 1..5
    QString CartellaSalvataggio1 = QStringLiteral(".Salva1");
    QString CartellaSalvataggio2 = QStringLiteral(".Salva2");
    QString CartellaSalvataggio3 = QStringLiteral(".Salva3");
    int Cartella3Mensile = 0;  // 1: folder 3 gets the working month's suffix; not in the files
    bool ComandiConversioneOk = false;
    int TipoArrImportiDoc = 12;
    bool RegIncassiPagamentiOk = true;
    QString NomeConfigPreventivi;
    int TipoArrPrezziAcquisto = 24;
    int ContoIncassiPagamenti = 8;
    bool OpzioneSys068 = false;
    int OpzioneSys070 = 0;
    int OpzioneSys071 = 10;  // document parameter level
    bool GestioneConaiOk = false;
    int ContoIvaCassa = 5;
    QString CodMovIvaCassaPagamenti = QStringLiteral("UPF01");
    QString CodMovIvaCassaIncassi = QStringLiteral("EIF01");
    bool IvaCassaOk = false;
    bool AvvisoScaricoDifferitaOk = true;
    int TipoArchivioStorico = 2;
    int AltezzaRigheTab = 0;
    QString Firma1;
    QString Firma2;
    QString Firma3;
    bool GestioneOmaggiOk = false;
    bool OpzioneSys099 = false;
    quint32 ColoreClienti = 0xE8FFFF;
    int CarattereTabelle = 0;
    quint32 ColoreFornitori = 0xFBEFE6;
    int SalvaFotoArchivi = 0;  // photos in backups: 0 yes, 1 no, 2 only on folder 1
    bool OpzioneSys105 = false;
    bool RiportaArrotImpostaOk = false;
    int GestioneCodiciMov = 0;  // 0 table, 1 tree, 2 both
    int DopoCreazionePdf = 0;   // 0 ask, 1 show, 2 only tell, 3 nothing
    int MargineSxTab = 0;
    bool OpzioneSys113 = false;
    bool OpzioneSys114 = true;
    int AperturaFinestre = 0;
    bool EvidenziaRigaOk = true;
    bool OpzioneSys118 = false;
    bool OpzioneSys120 = false;  // not reset by the defaults
    QString OpzioneSys121;       // not reset by the defaults
    bool OpzioneSys124 = false;
    std::array<QString, 12> OpzioneSys125;  // the files hold the first 6
    bool OpzioneSys127 = false;
    bool ConfermaChiusuraOk = false;
    bool OpzioneSys129 = false;
    int OpzioneSys132 = 0;
    bool OpzioneSys133 = false;
    QString NomeConfigOrdini;
    double FattoreScalaPdf = 1.332;
    QString PrefissoPdf;
    bool OpzioneSys144 = false;
    int OpzioneSys146 = 1;
    std::array<int, 12> OpzioneSys147{};  // the files hold the first 6
    bool TouchScreenOk = false;
    int TipoArrAltro = 11;
    bool LayoutLcpOk = false;
    bool OpzioneSys170 = true;
    bool OpzioneSys171 = true;
    QString NomeConfigDdt;
    QString NomeConfigFatture;
    bool OpzioneSys174 = true;
    int OpzioneSys175 = 0;
    bool SelCartellePrecOk = false;
    bool OpzioneSys178 = false;
    bool EtichettaRigaDocOk = false;
    int SalvaFileAccessori = 1;  // accessory files in backups: 0 yes, 1 no, 2 only on folder 1
    QString OpzioneSys187;
    QString OpzioneSys188;
    bool OpzioneSys191 = true;
    bool OpzioneSys192 = false;
    bool OpzioneSys193 = false;
    bool OpzioneSys194 = false;
    bool OpzioneSys196 = false;
    bool IntestNerettoOk = true;
    int MargineDxTab = 0;
    quint32 ColoreIntestTabelle = 0xF5F1F1;
    bool ScalaFinestreOk = false;
    int ScalaFinestre = 0;  // percent; 0 or 100 unchanged
    // Support and update addresses; empty hides the links and disables the online update.
    QString sitoAssistenza;
    QString emailAssistenza;
    QString indirizzoAggiornamenti;
    // The page the remote-support program is downloaded from; empty: none is offered.
    QString indirizzoTeleassistenza;
    QString ParametriRegDoc;  // "|" field list of the document registrations

    // "3Dir_Sys.dat", beside the folders of Cartelle.
    QString CartellaRiservata;
    int ModoCartelle = 0;  // 1 the folders follow the server folder, 2 set one by one

    // "aruMulti.dat"
    std::array<std::array<QString, 12>, 7> NomiSerieTipo;  // [document type][series]
    bool ControlloAccessiMultiOk = false;
    bool SpostaScadDicembreOk = false;
    bool SpostaScadAgostoOk = false;
    int GiornoScadDicembre = 23;
    int GiornoScadGennaio = 10;
    int GiornoScadAgostoDa = 10;
    int GiornoScadAgostoA = 31;
    int GiornoScadAgostoNuovo = 10;
    int ScadAgostoInSettembre = 1;
    bool ScadenzeQuindicinaliOk = false;
    QString NomiSpeseVendite;
    QString NomiSpeseAcquisti;
};

/// The settings of this run.
Impostazioni& impostazioni();

}  // namespace base
