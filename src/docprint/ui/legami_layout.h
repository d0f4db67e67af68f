#pragma once

// The layout's page settings, pictures and code blocks bound to the editor's controls: each
// builder makes one control and remembers how it is filled from the layout and taken back,
// and which option boxes show it.

#include "docprint/layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace docprint::ui {

template <class T>
using CampoLayout = std::function<T&(LayoutPdp&)>;

/// A field of the layout, by member.
template <class T>
CampoLayout<T> campo(T LayoutPdp::*membro)
{
    return [membro](LayoutPdp& l) -> T& { return l.*membro; };
}

class LegamiLayout {
public:
    explicit LegamiLayout(LayoutPdp& layout) : m_layout(layout) {}

    QSpinBox* intero(QWidget* parent, const QString& nome, CampoLayout<std::int32_t> c, int minimo,
                     int massimo);
    /// A real shown with two decimals at most; a text left as it was filled keeps the value.
    QLineEdit* reale(QWidget* parent, const QString& nome, CampoLayout<double> c);
    QCheckBox* booleano(QWidget* parent, const QString& nome, const QString& testo,
                        CampoLayout<bool> c);
    QLineEdit* testo(QWidget* parent, const QString& nome, CampoLayout<QString> c);
    /// A colour panel: the colour it shows is the value; a click chooses another.
    QPushButton* colore(QWidget* parent, const QString& nome, CampoLayout<std::int32_t> c);
    /// Radio buttons numbered from 0; a value outside them selects the nearest.
    QGroupBox* scelta(QWidget* parent, const QString& nome, const QString& titolo,
                      const QStringList& voci, CampoLayout<std::int32_t> c);
    /// A combo of items numbered from 0, kept within them.
    QComboBox* elenco(QWidget* parent, const QString& nome, const QStringList& voci,
                      CampoLayout<std::int32_t> c);
    /// A combo offering names; any text typed is kept.
    QComboBox* nomeLibero(QWidget* parent, const QString& nome, const QStringList& voci,
                          CampoLayout<QString> c);
    /// The "<i>" fields of a payload, one a line.
    QPlainTextEdit* righeTagI(QWidget* parent, const QString& nome, CampoLayout<QString> c);
    /// The first n "<i>" fields of a payload, one edit each.
    std::vector<QLineEdit*> campiTagI(QWidget* parent, const QString& nome, int n,
                                      CampoLayout<QString> c);

    /// w shows only while visibile answers true; every option box re-asks.
    void dipende(QWidget* w, std::function<bool()> visibile);
    void AggiornaVisibilitaEditor();

    /// The layout into every control.
    void riempi();
    /// Every control back into the layout; false when a number did not read.
    bool salva();

    LayoutPdp& layout() { return m_layout; }

private:
    struct Legame {
        std::function<void()> riempi;
        std::function<void(bool& errati)> salva;
    };
    struct Dipendenza {
        QWidget* w;
        std::function<bool()> visibile;
    };

    LayoutPdp& m_layout;
    std::vector<Legame> m_legami;
    std::vector<Dipendenza> m_dipendenze;
};

/// The colour a panel holds (0x00BBGGRR) and shows.
void ImpostaColorePannello(QPushButton* pannello, std::int32_t colore);
[[nodiscard]] std::int32_t ColorePannello(const QPushButton* pannello);

}  // namespace docprint::ui
