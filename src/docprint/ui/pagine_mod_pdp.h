#pragma once

// The layout editor's setting pages: "Dimensioni" (sheet, footer, detail area, separator
// lines, shaded bands, fonts), "Immagini", "Codici" (five free codes and the SEPA code) and
// "Preferenze". Each control is bound to its setting through LegamiLayout; its objectName
// is the setting's name ("Immagine2_NomeFile", "Codice6_X" for the blocks).

#include "docprint/ui/trasforma_mod_pdp.h"

#include <QString>
#include <QStringList>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace docprint::ui {

class LegamiLayout;

/// What the pages take from the editor's context.
struct DatiPagineLayout {
    QStringList campiArticoli;    ///< the article fields offered for the extra detail column
    QString elementoControparte;  ///< "Cliente" or "Fornitore"
    bool fotoControparte = false;
};

/// Controls of the pages the editor itself reads.
struct ControlliPagineLayout {
    QCheckBox* rilevaFoglio = nullptr;
    std::array<QLabel*, 3> estensioni{};
    QTabWidget* codici = nullptr;
    /// The picture-source groups of pictures 3 and 4.
    std::array<QGroupBox*, 2> fonti{};
    QLineEdit* titolo = nullptr;
    ControlliTrasforma trasforma;
};

QWidget* PaginaDimensioni(LegamiLayout& l, QWidget* parent, ControlliPagineLayout& c);
QWidget* PaginaImmagini(LegamiLayout& l, QWidget* parent, const DatiPagineLayout& d,
                        ControlliPagineLayout& c);
QWidget* PaginaCodici(LegamiLayout& l, QWidget* parent, ControlliPagineLayout& c);
QWidget* PaginaPreferenze(LegamiLayout& l, QWidget* parent, const DatiPagineLayout& d);

/// The hints of the picture-source groups follow their selected source.
void AggiornaSuggerimentiFonti(const ControlliPagineLayout& c, const DatiPagineLayout& d);

}  // namespace docprint::ui
