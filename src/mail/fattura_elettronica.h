#pragma once

// Viewing an electronic-invoice file: PDF, FatturaPA XML or a signed envelope around one.

#include <QString>

#include <functional>

namespace mail {

/// What the viewing needs from the windows; tests install recorders.
struct ServiziFatturaElettronica {
    /// Shows the XML file in the viewer window. Installed by the mail windows.
    std::function<void(const QString& percorso, bool tabellare)> VisualizzaXmlFattura;
    /// Opens a file with the desktop's program. Installed by the mail windows.
    std::function<void(const QString& percorso)> ApriFileShell;
    /// Shows an HTML or SVG file in the program's own viewer, which runs no script.
    /// Installed by the mail windows.
    std::function<void(const QString& percorso)> MostraFileHtml;
};

ServiziFatturaElettronica& serviziFatturaElettronica();

/// Shows the file: a PDF in the desktop's viewer, an XML in the viewer window, a signed
/// file unwrapped into the temporary folder first. Never throws: a broken envelope is
/// reported in the error box. Reads FormatoTabellareFEOk.
void VisualizzaFileFattura(const QString& percorso);
void VisualizzaXmlFattura(const QString& percorso, bool tabellare);
/// ApriFileRicevuto when the file exists.
void ApriFileSeEsiste(const QString& percorso);
/// Opens a received file as ModoAperturaFile says: HTML and SVG in the program's viewer,
/// anything else with the desktop's program; a program is not opened, and the error box
/// says so.
void ApriFileRicevuto(const QString& percorso);
/// Unwraps the signed source into target (target + "2" holds a Base64-decoded copy);
/// no target when nothing can be extracted. Throws EOpenSSL when a signed structure
/// opens but its content cannot be saved.
void EstraiXmlDaP7m(const QString& sorgente, const QString& destinazione);
bool FileFatturaXml(const QString& percorso);
bool FileRigheBase64(const QString& percorso);
/// "Temp." + the inner extension of a signed file's name, in the temporary folder.
QString nomeTemporaneoFattura(const QString& percorso);

QString NomeFoglioStileFE(const QString& versione);
/// The style sheet in the help folder; the copy shipped beside the program when the help
/// folder has none.
QString PercorsoFoglioStileFE(const QString& versione, bool tabellare);
/// "0", "1" or "2" (also for an unreadable file).
QString VersioneFatturaXml(const QString& percorso, bool tabellare);
QString FoglioStileFatturaXml(const QString& percorso, bool tabellare);

}  // namespace mail
