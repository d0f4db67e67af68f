/*
 * Works out where each window opens and how big, from its saved ".pos" file and the screen, and
 * writes that file back when the window has moved. CaricaPosForm reads the file through
 * leggiFilePosizione, then hands the values to posizionaForm, which chooses by the
 * AperturaFinestre mode and by whether the main window is loading itself. posizionaForm in turn
 * may call AdattaAFinestraPrincipale or the work-area clamps. SalvaPosForm compares against the
 * geometry loaded earlier and writes only on change. statoFinestre is the single shared state of
 * the run and is put back to its defaults through platform::StateReset.
 */
#include "shell/posizione_finestre.h"

#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/tabella_parametri.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Below both minimums a read size counts as no saved size; above them it is kept.
constexpr int larghezzaMinima = 300;
constexpr int altezzaMinima = 150;

// The low bound wins when high < low.
int limita(int v, int basso, int alto)
{
    // Example: limita(5, 10, 0) takes min(5, 0) = 0, then max(10, 0) = 10.
    return std::max(basso, std::min(v, alto));
}

int arrotonda(double x)
{
    // Uses the current rounding mode, by default to nearest with halves to even, so 2.5 gives 2.
    return static_cast<int>(std::nearbyint(x));
}

// Centred in the work area.
GeometriaForm centrata(int larghezza, int altezza, const AmbienteSchermo& a)
{
    // Fields go in GeometriaForm order: width, height, top, left. Example: area (0,0,1920,1040)
    // and 1024x768 give top 136, left 448.
    const QRect& area = a.areaLavoro;
    return {larghezza, altezza, area.y() + (area.height() - altezza) / 2,
            area.x() + (area.width() - larghezza) / 2};
}

GeometriaForm dentroAreaLavoro(const GeometriaForm& g, const AmbienteSchermo& a)
{
    const QRect& area = a.areaLavoro;
    GeometriaForm r;
    r.larghezza = limita(g.larghezza, larghezzaMinima, area.width());
    r.altezza = limita(g.altezza, altezzaMinima, area.height());
    // The top stays one pixel below the area's top and 30 pixels plus the height above its bottom;
    // when these cross, limita puts it at area.y() + 1.
    r.alto = limita(g.alto, area.y() + 1, area.y() + area.height() - 30 - r.altezza);
    r.sinistra = limita(g.sinistra, area.x() + 1, area.x() + area.width() - r.larghezza);
    return r;
}

GeometriaForm rettangoloPrincipale(const AmbienteSchermo& a)
{
    const QRect& p = a.principale;
    // The same rectangle reordered as width, height, top, left.
    return {p.width(), p.height(), p.y(), p.x()};
}

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using G = GeometriaForm;

// ".pos": width, height, top, left, a line kept at 0.
const base::RigaParametri kPosizione[] = {
    riga(Cifre, membro<&G::larghezza>()),
    riga(Cifre, membro<&G::altezza>()),
    riga(Cifre, membro<&G::alto>()),
    riga(Cifre, membro<&G::sinistra>()),
    ritirata(Cifre),
};

bool principaleSulloSchermo(const AmbienteSchermo& a)
{
    const QRect& p = a.principale;
    // The main window counts as on screen when its top-left is not negative and lies short of 70 %
    // of its size from the screen's right and bottom. Example: screen height 1080 and main height
    // 1000 need a top below 780.
    return p.y() >= 0 && arrotonda(a.schermo.height() - 0.3 * p.height()) > p.y() && p.x() >= 0 &&
           arrotonda(a.schermo.width() - 0.3 * p.width()) > p.x();
}

}  // namespace

StatoFinestre& statoFinestre()
{
    // The reset lambda goes through statoFinestre() itself, so it reaches the same static object.
    static const platform::StateReset reset{[] { statoFinestre() = {}; }};
    static StatoFinestre stato;
    return stato;
}

void apriAiuto(const QString& argomento)
{
    if (statoFinestre().apriPaginaHelp)
        statoFinestre().apriPaginaHelp(argomento);
}

bool ScalaFormAttiva()
{
    const auto& imp = base::impostazioni();
    // Both bounds are exclusive, so the scale runs 51 to 599, and 100 means no scaling.
    return imp.ScalaFinestreOk && imp.ScalaFinestre > 50 && imp.ScalaFinestre < 600 &&
           imp.ScalaFinestre != 100;
}

QString NomeFilePosForm(const QString& nome)
{
    return base::PercorsoSys(nome + u".pos"_s);
}

int LarghezzaDefaultForm(const AmbienteSchermo& ambiente)
{
    // Example: a 1366-wide area gives 1352, capped at 1024; an 800-wide one gives 792.
    return std::min(arrotonda(ambiente.areaLavoro.width() * 0.99), 1024);
}

int AltezzaDefaultForm(const AmbienteSchermo& ambiente)
{
    return std::min(arrotonda(ambiente.areaLavoro.height() * 0.87), 768);
}

GeometriaForm AdattaAFinestraPrincipale(const GeometriaForm& letta, bool fileAperto, int modo,
                                        bool forza, const AmbienteSchermo& ambiente)
{
    const QRect& p = ambiente.principale;
    if (!fileAperto || modo == 5 || forza)
        return rettangoloPrincipale(ambiente);

    GeometriaForm r;
    // A size outside the minimum..main window range takes the main window's size; the position is
    // then clamped so the whole window stays inside it.
    r.larghezza = letta.larghezza < larghezzaMinima || letta.larghezza > p.width()
                      ? p.width()
                      : letta.larghezza;
    r.altezza =
        letta.altezza < altezzaMinima || letta.altezza > p.height() ? p.height() : letta.altezza;
    // In 64 bits: a position file may hold any integer.
    if (letta.alto < p.y())
        r.alto = p.y();
    else if (qint64(letta.alto) + r.altezza > qint64(p.y()) + p.height())
        r.alto = p.y() + p.height() - r.altezza;
    else
        r.alto = letta.alto;
    if (letta.sinistra < p.x())
        r.sinistra = p.x();
    else if (qint64(letta.sinistra) + r.larghezza > qint64(p.x()) + p.width())
        r.sinistra = p.x() + p.width() - r.larghezza;
    else
        r.sinistra = letta.sinistra;
    return r;
}

GeometriaForm posizionaForm(const GeometriaForm& letta, bool fileAperto, int modo, bool principale,
                            const AmbienteSchermo& ambiente)
{
    const QRect& p = ambiente.principale;
    // Other windows in modes 1 and 5 are always fitted to the main window.
    if (!principale && (modo == 1 || modo == 5))
        return AdattaAFinestraPrincipale(letta, fileAperto, modo, false, ambiente);

    GeometriaForm g = letta;
    // Only both dimensions below their minimums count as missing; one small value alone goes on to
    // the later checks.
    const bool senzaDimensioni = g.larghezza < larghezzaMinima && g.altezza < altezzaMinima;
    if (principale) {
        // The main window in mode 1 is placed as in mode 2.
        if (modo == 1)
            modo = 2;
        if (senzaDimensioni) {
            const GeometriaForm c = centrata(p.width(), p.height(), ambiente);
            g = c;
        }
    } else {
        // Mode 3 falls back to mode 0 while the main window is on screen.
        if (modo == 3 && principaleSulloSchermo(ambiente))
            modo = 0;
        if (senzaDimensioni)
            g = centrata(LarghezzaDefaultForm(ambiente), AltezzaDefaultForm(ambiente), ambiente);
    }

    if (modo == 0)
        return dentroAreaLavoro(g, ambiente);

    const QRect& area = ambiente.areaLavoro;
    // Reached when the width is still below the minimum, for example a centred main window that is
    // itself narrower than 300.
    if (g.larghezza < larghezzaMinima) {
        // A main window smaller than 640x480 gives the default size, 8 pixels inside its corner.
        if (p.width() < 640 || p.height() < 480)
            return {LarghezzaDefaultForm(ambiente), AltezzaDefaultForm(ambiente), p.y() + 8,
                    p.x() + 8};
        // With forza set this always returns the main window's rectangle.
        if (fileAperto || !principale)
            return AdattaAFinestraPrincipale(g, fileAperto, modo, true, ambiente);
        // The main window with no file takes its own size, held inside the work area, 3 pixels
        // from the area's corner.
        return {limita(p.width(), larghezzaMinima, area.width()),
                limita(p.height(), altezzaMinima, area.height()), area.y() + 3, area.x() + 3};
    }

    // Mode 2 keeps the read geometry unchanged.
    if (modo == 2)
        return g;

    GeometriaForm r;
    // The remaining modes raise the size to the minimums; only the default case clamps the
    // position too.
    r.larghezza = std::max(g.larghezza, larghezzaMinima);
    r.altezza = std::max(g.altezza, altezzaMinima);
    r.alto = g.alto;
    r.sinistra = g.sinistra;
    switch (modo) {
        // Each coordinate outside the desktop is moved, on its own, to 8 pixels inside the main
        // window; the main window keeps its read position.
        case 3: {
            if (principale)
                break;
            const QRect& d = ambiente.desktop;
            if (g.alto < d.y() || g.alto > d.y() + d.height())
                r.alto = p.y() + 8;
            if (g.sinistra < d.x() || g.sinistra > d.x() + d.width())
                r.sinistra = p.x() + 8;
            break;
        }
        // As mode 3, but the bounds are the main window's rectangle instead of the desktop.
        case 4:
            if (principale)
                break;
            if (g.alto < p.y() || g.alto > p.y() + p.height())
                r.alto = p.y() + 8;
            if (g.sinistra < p.x() || g.sinistra > p.x() + p.width())
                r.sinistra = p.x() + 8;
            break;
        case 5:
            break;
        // Same position clamp as dentroAreaLavoro, but the size has no upper bound.
        default:
            r.alto = limita(g.alto, area.y() + 1, area.y() + area.height() - 30 - r.altezza);
            r.sinistra = limita(g.sinistra, area.x() + 1, area.x() + area.width() - r.larghezza);
            break;
    }
    return r;
}

QPoint telaioRaggiungibile(const QRect& telaio, const QRect& desktop)
{
    // The caption's stretch that stays reachable: enough to grab it with the mouse.
    constexpr int tratto = 100;
    constexpr int didascalia = 30;
    // Example: desktop x 0, width 1920, frame width 800: x runs from -700 to 1820, so at least 100
    // pixels stay visible at either side. A 60-wide frame gets a low bound of 0.
    const int x =
        limita(telaio.x(), desktop.x() + std::min(tratto, telaio.width()) - telaio.width(),
               desktop.x() + desktop.width() - tratto);
    // The top stays inside the desktop and at least 30 pixels above its bottom.
    const int y = limita(telaio.y(), desktop.y(), desktop.y() + desktop.height() - didascalia);
    return {x, y};
}

QRect finestraNellArea(const QRect& finestra, const QMargins& cornice, const QRect& area)
{
    const QRect interna = area.marginsRemoved(cornice);
    // Kept at least 1 pixel even when the margins leave no room.
    const int larghezza = std::max(1, std::min(finestra.width(), interna.width()));
    const int altezza = std::max(1, std::min(finestra.height(), interna.height()));
    const int x = limita(finestra.x(), interna.x(), interna.x() + interna.width() - larghezza);
    const int y = limita(finestra.y(), interna.y(), interna.y() + interna.height() - altezza);
    return {x, y, larghezza, altezza};
}

FilePosizione leggiFilePosizione(const QString& percorso)
{
    FilePosizione f;
    QStringList righe;
    // On a failed read the result keeps aperto false and an all-zero geometry.
    if (!platform::readTextLines(platform::findExistingPath(percorso), righe))
        return f;
    f.aperto = true;
    // Lines are trimmed so that surrounding spaces do not stop them reading as numbers.
    for (QString& r : righe)
        r = r.trimmed();
    base::LettoreParametri lettore(std::move(righe));
    base::LeggiRighe(lettore, kPosizione, f.geometria);
    return f;
}

platform::Result scriviFilePosizione(const QString& percorso, const GeometriaForm& geometria)
{
    return platform::writeWholeFile(platform::findExistingPath(percorso),
                                    base::BytesTabella(kPosizione, geometria));
}

bool CaricaPosForm(const QString& nome, const AmbienteSchermo& ambiente, int& larghezza,
                   int& altezza, int& alto, int& sinistra)
{
    const FilePosizione f = leggiFilePosizione(NomeFilePosForm(nome));
    // The main-window flag comes from the shared state, which the main window sets only around its
    // own load.
    const GeometriaForm g =
        posizionaForm(f.geometria, f.aperto, base::impostazioni().AperturaFinestre,
                      statoFinestre().CaricaPosPrincipaleOk, ambiente);
    larghezza = g.larghezza;
    altezza = g.altezza;
    alto = g.alto;
    sinistra = g.sinistra;
    return f.aperto;
}

void SalvaPosForm(const QString& nome, int larghezza, int altezza, int alto, int sinistra,
                  int larghezzaCaricata, int altezzaCaricata, int altoCaricato,
                  int sinistraCaricata, double rapportoLarghezza, double rapportoAltezza)
{
    // The scaled size is turned back into its 100 % size before it is compared and saved.
    if (ScalaFormAttiva()) {
        larghezza = arrotonda(larghezza * rapportoLarghezza);
        altezza = arrotonda(altezza * rapportoAltezza);
    }
    // Nothing is written when the loaded size was below the minimums.
    if (larghezzaCaricata < larghezzaMinima || altezzaCaricata < altezzaMinima)
        return;
    // An unchanged geometry is not rewritten.
    if (larghezza == larghezzaCaricata && altezza == altezzaCaricata && alto == altoCaricato &&
        sinistra == sinistraCaricata)
        return;
    (void)scriviFilePosizione(NomeFilePosForm(nome), {larghezza, altezza, alto, sinistra});
}

}  // namespace shell
