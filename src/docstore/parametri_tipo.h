#pragma once

// The per-type document parameters the store reads, with their defaults; the print
// parameters file fills them for the current type and series.

#include <QString>

#include <array>

namespace docstore {

struct DocTypeParams {
    QString titolo;  ///< document title; the singular name of the type by default
    bool NumerazioneAlfaOk = true;
    bool VirgoletteOk = false;
    bool NoteScontoMerceOk = false;
    bool GestRitContrDoc = true;
    double IvaContributoDoc = 22;
    QString UnitaSenzaPrezzo = QStringLiteral("**");
    QString ScrittaSenzaPrezzo;
    QString PrefissoRigaSpeciale;
    bool PrezzoNascostoUnitaOk = false;
    bool SubtotaliRigheOk = false;
    /// Which customers' personal price lists a posted document updates: 0 none, 1 those
    /// that have a list, 2 every customer.
    int TipoListinoPersonale = 0;
    double SpesaIncassoMille = 0;
    double SpesaIncassoFissa = 0;
    QString PagamentiSpeseIncasso;
    bool SpeseIncassoAutoOk = false;
    int GestioneConai = 0;
    int TipoContributoDefault = 0;
    bool IvaNegativaOk = true;
    bool SpeseIncassoSuVarie = false;
    bool SpeseIncassoPerScadenza = false;
    bool RitenutaParzialeOk = false;
    int ControlloSequenzaDoc = 0;
    int DatoAggModulo = 0;
    double IvaBolliDoc = 0;
    QString NomeCfgColli;
    bool StampaTabVuotiOk = false;
    std::array<QString, 33> NomiDatiAggDoc;  ///< index 0 is datum 1
};

/// The defaults of a document type (1..7, 30) before its file is read.
[[nodiscard]] DocTypeParams ParametriDefault(int tipo);

}  // namespace docstore
