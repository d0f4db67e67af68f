#pragma once

// The print parameters of a document type and series ("Parametri del documento"): the file
// "SysFat" ... + series letter + ".dat" and its per-workstation companion.
//
// The file is positional, 557 lines (parametri_documento.cpp holds its line table). The
// values the store reads are those of docstore::DocTypeParams; the names of the layouts,
// the captions of the additional data and the list of twelve entries have fields of their
// own; every other line is kept by its line number in numero[] or testo[], which is how the
// printing dialog refers to them. The companion file is the same name made per workstation
// (name + "_" + the workstation or user number + extension), 15 lines kept by line number.

#include "docstore/parametri_tipo.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace docprint {

inline constexpr int RigheParametriDoc = 557;
inline constexpr int RigheParametriPostazione = 15;
/// Lines a file must reach for its load to count as complete.
inline constexpr int RigheMinimeParametriDoc = 211;

struct ParametriDocumento {
    /// Title, options and additional-data names read by the store.
    docstore::DocTypeParams doc;
    std::array<QString, 33> DidascalieDatiAgg;
    /// Archive field numbers of older files, read only: the caption becomes the field's key.
    std::array<std::int32_t, 33> campiDatiAgg{};

    // The six print modules of the printing dialog; "-" none.
    QString modelloPrincipale;  ///< line 111, module 3
    QString modelloDefault;     ///< line 112, module 1
    QString secondoModello;     ///< line 117, module 4
    QString terzoModello;       ///< line 119, module 5
    QString quartoModello;      ///< line 121, module 6, the invoice layout
    QString quintoModello;      ///< line 156, module 2, the quote layout

    QString schemaPagamenti;  ///< line 123: "S"/"N" letters; "SSSS" when blank

    /// The list of twelve entries (text, integer, text), kept in three places of the file.
    std::array<QString, 12> elencoTesto1;
    std::array<std::int32_t, 12> elencoNumero{};
    std::array<QString, 12> elencoTesto2;

    /// Every other line by its number (1..557): integers, reals and flags (1 on, 0 off, as
    /// the value means; an inverted flag holds 1 when on) in numero, texts in testo.
    std::array<double, RigheParametriDoc + 1> numero{};
    std::array<QString, RigheParametriDoc + 1> testo;

    /// The companion file by line number (1..15).
    std::array<double, RigheParametriPostazione + 1> numeroPostazione{};
    std::array<QString, RigheParametriPostazione + 1> testoPostazione;
};

/// What the defaults and the reading rules depend on beside the file.
struct ContestoParametri {
    int tipo = 4;  ///< document type 1..7
    int serie = 0;
    int annoLavoro = 0;
    /// The suite's options that rename the default layouts "F-Proforma" and "O-Lavori".
    bool ddtProformaOk = false;
    bool ordiniLavoriOk = false;
    /// Defaults of lines 233 and 234, copied from the general system settings.
    bool opzioneSistema233 = false;
    QString testoSistema234;
    /// The suite's article-code option of electronic invoices (reading rule 8).
    bool codiceArticoloFEOk = false;
    /// 2 or more: a parameters load that stops short is not reported.
    int livelloParametri = 0;
    /// Name of field n of the customers (sales) or suppliers archive, empty outside it:
    /// the additional data of older files take it as their caption.
    std::function<QString(int n)> nomeCampoArchivio;
};

/// The context of the store's current document and the run's settings and archives.
[[nodiscard]] ContestoParametri contestoParametriCorrente();

/// Every value and the companion's to its default for the type.
void ImpostaDefaultParametriDocumento(ParametriDocumento& p, const ContestoParametri& c);

/// How the lines of a file read.
struct EsitoParametri {
    int righe = 0;  ///< lines the file holds
    bool datiErrati = false;
};

/// Reads the lines the bytes hold over p; lines past the end keep what p held. No rule that
/// follows the reading is applied.
[[nodiscard]] EsitoParametri LeggiRigheParametri(QByteArrayView bytes, ParametriDocumento& p);
/// The 557 lines, Windows-1252 and CR LF.
[[nodiscard]] QByteArray BytesParametri(const ParametriDocumento& p);
[[nodiscard]] EsitoParametri LeggiRighePostazione(QByteArrayView bytes, ParametriDocumento& p);
[[nodiscard]] QByteArray BytesPostazione(const ParametriDocumento& p);

/// An additional datum whose number, left by an older version, names a field of the
/// counterpart archive takes "[" + the field's name + "]" as caption. Part of the reading:
/// a file rewritten at once keeps the caption (the number is written as 0).
void DidascalieDaCampiArchivio(ParametriDocumento& p, const ContestoParametri& c);
/// The rules applied after the lines are read, but for the search of default layouts and the
/// companion file: captions from older field numbers, a blank payment pattern, the sequence
/// checks, the forced options of invoices, the minimum of line 475 and the article-code
/// option.
void RegoleDopoLettura(ParametriDocumento& p, const ContestoParametri& c);

/// The companion file of a parameters file.
[[nodiscard]] QString NomeFilePostazione(const QString& file);

/// Defaults, then the file when it opens (its "Old" copy else), the rules after reading and
/// the companion file. A file whose main and quote layouts are both "-" gets the layouts
/// found (CercaModelliDefault) and the datum names of its default layout, and is rewritten.
/// A file that stops before line 211 or has no title is reported unless
/// c.livelloParametri is 2 or more.
[[nodiscard]] ParametriDocumento LeggiParametriDocumento(const QString& file,
                                                         const ContestoParametri& c);
/// Rewrites the file, then the companion file. The old file is first copied to its "Old"
/// and "Sv" copies only when the last LeggiParametriDocumento of it read the file itself, so
/// a damaged or never-read file never replaces a good backup. A failure keeps the old file
/// and is shown.
platform::Result SalvaParametriDocumento(const QString& file, const ParametriDocumento& p);

/// The parameters last loaded for the store's current type and series.
ParametriDocumento& parametriCorrenti();

/// Loads the parameters of the store's current type and series into parametriCorrenti() and
/// the store's DocTypeParams (docstore::stato().ParametriDoc).
void CaricaParametriTipoDocumento();

/// The layout names still "-" (blank, or without a ".Pdp" in the parameters folder) take the
/// next files of the print-modules folder whose names start with the type's letter. With
/// nomiFissi invoices take "FAT058*.pdp" as their invoice layout and quotes "PRE023*.pdp" as
/// their quote layout. True when a name was filled.
bool CercaModelliDefault(ParametriDocumento& p, int tipo, bool nomiFissi);

/// Takes the additional-data names of a type from its layout: the layout nome.estensione of
/// CartellaParametri (or the alternative print-modules folder) is read, unless the type keeps
/// its own names (line 214); the layout's names, when it has any, become p's; the default
/// values follow them (DefaultCampiAggiuntivi with opzione), and the datum of DatoAggModulo
/// is named "Modulo di Stampa". Returns whether a default value changed; false for an empty
/// name or a type that keeps its names.
bool LoadLayoutNames(ParametriDocumento& p, const QString& nome, const QString& estensione,
                     bool opzione);

/// The layout file of print module 1..6; empty for "-", a blank name or another module.
[[nodiscard]] QString NomeModuloStampa(const ParametriDocumento& p, int modulo);

/// The layouts of modules 1..6 as the settings keep them.
[[nodiscard]] std::array<QString, 6> NomiModuli(const ParametriDocumento& p);
/// The layouts of modules 1..6 into the settings.
void ImpostaNomiModuli(ParametriDocumento& p, const std::array<QString, 6>& nomi);

}  // namespace docprint
