/*
 * Shared Qt helpers for the report windows. Check lists are QListWidgets of checkable items, read
 * and written as strings with one 'S'/'N' flag per item. The colour and font dialogs convert
 * between Qt colours and 0x00BBGGRR integers. FontPerDialogo and FontDalDialogo wrap a QFontDialog
 * so that alias families and translated style names survive the round trip. The date, barcode and
 * numbering-series helpers hand their computation to report-level functions and apply the result
 * to widgets. The print helpers draw a picture onto a printer; a tree reaches the printer either
 * as indented text or as a BMP file passed to StampaFileImmagine.
 */
#include "report/ui/controlli_ui.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "platform/text_file.h"
#include "report/controlli.h"
#include "report/stampa_griglia.h"
#include "report/tabella.h"
#include "report/ui/form_tabell.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

bool spuntato(const QListWidgetItem* voce)
{
    return voce->checkState() == Qt::Checked;
}

void spunta(QListWidgetItem* voce, bool stato)
{
    voce->setCheckState(stato ? Qt::Checked : Qt::Unchecked);
}

/// Remembers, at each press on the list, whether the pressed item was selected already.
class FiltroVoceScelta final : public QObject {
public:
    // The filter is parented to the list, so it is destroyed with it. It watches the viewport
    // because that is where mouse presses arrive.
    FiltroVoceScelta(QListWidget* lista, std::function<void(QListWidgetItem*)> azione)
        : QObject(lista), m_lista(lista), m_azione(std::move(azione))
    {
        lista->viewport()->installEventFilter(this);
        connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* voce) {
            // itemClicked fires after the release. std::exchange clears the remembered item, so it
            // can trigger at most one click. azione runs only when the clicked item is the one
            // that was already selected at the press.
            if (voce && voce == std::exchange(m_giaScelta, nullptr))
                m_azione(voce);
        });
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // The filter sees the press before the list handles it, so isSelected still gives the
        // state from before this press changes the selection.
        if (evento->type() == QEvent::MouseButtonPress) {
            QListWidgetItem* voce =
                m_lista->itemAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
            m_giaScelta = voce && voce->isSelected() ? voce : nullptr;
        }
        // The press is not consumed; the list still handles it normally.
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QListWidget* m_lista;
    std::function<void(QListWidgetItem*)> m_azione;
    QListWidgetItem* m_giaScelta = nullptr;
};

}  // namespace

void AlClicSullaVoceScelta(QListWidget* lista, std::function<void(QListWidgetItem*)> azione)
{
    new FiltroVoceScelta(lista, std::move(azione));
}

void InvertiSpunteLista(QListWidget* lista)
{
    if (lista->count() == 0)
        return;
    // The first item decides the direction for the whole list. If item 0 is ticked, every item is
    // unticked; otherwise every item is ticked. For example, S,N,S becomes N,N,N, not N,S,N.
    SpuntaTuttaLista(lista, !spuntato(lista->item(0)));
}

void SpuntaTuttaLista(QListWidget* lista, bool stato)
{
    for (int i = 0; i < lista->count(); ++i)
        spunta(lista->item(i), stato);
}

QString SpunteInTesto(const QListWidget* lista)
{
    QString testo;
    for (int i = 0; i < lista->count(); ++i)
        testo += spuntato(lista->item(i)) ? u'S' : u'N';
    return testo;
}

int ContaSpunte(const QListWidget* lista)
{
    int n = 0;
    for (int i = 0; i < lista->count(); ++i)
        n += spuntato(lista->item(i)) ? 1 : 0;
    return n;
}

void SpunteDaTestoDef(QListWidget* lista, const QString& flag)
{
    for (int i = 0; i < lista->count(); ++i)
        spunta(lista->item(i), base::FlagSiInPosizioneDef(flag, i));
}

void SpunteDaTesto(QListWidget* lista, const QString& flag)
{
    for (int i = 0; i < lista->count(); ++i)
        spunta(lista->item(i), base::FlagSiInPosizione(flag, i));
}

bool CheckAttivo(const QCheckBox* casella)
{
    // isHidden reflects only this box's own hidden state. A box inside a hidden parent but not
    // hidden itself still counts as shown.
    return !casella->isHidden() && casella->isChecked();
}

void AbilitaControllo(QWidget* controllo, bool abilitato)
{
    controllo->setEnabled(abilitato);
}

void AvanzaProgresso(QProgressBar* barra, int posizione)
{
    barra->setValue(posizione);
    // Other pending events, user input included, also run here, so handlers can re-enter during
    // the loop.
    QApplication::processEvents();
}

QString TestoRadioGroup(const shell::ui::GruppoRadio* gruppo)
{
    return report::TestoRadioGroup(gruppo->title(), gruppo->voci());
}

QString CercaVoceCombo(const QComboBox* combo, const QString& testo)
{
    QStringList voci;
    for (int i = 0; i < combo->count(); ++i)
        voci.append(combo->itemText(i));
    return report::CercaVoceCombo(voci, testo);
}

void RiempiComboBarcode(QComboBox* combo, int indice)
{
    // A combo with 9 or more items is taken as already filled and left alone. With fewer, it is
    // cleared and refilled with kinds 0 through 12.
    if (combo->count() < 9) {
        combo->clear();
        for (int i = 0; i <= 12; ++i)
            combo->addItem(base::NomeTipoBarcode(i));
    }
    combo->setCurrentIndex(indice);
}

void RiempiRadioBollettari(shell::ui::GruppoRadio* gruppo, int altezza, bool adatta,
                           const QStringList& nomiConfigurati, int maxSerie)
{
    gruppo->setVoci(NomiBollettari(nomiConfigurati, maxSerie));
    const int h = altezza <= 0 ? gruppo->height() : altezza;
    // The column count and height come from maxSerie, the height to use and adatta. A fixed height
    // is set only when it differs from the current one.
    const FormaBollettari forma = DimensioniBollettari(maxSerie, h, adatta);
    if (forma.altezza != gruppo->height())
        gruppo->setFixedHeight(forma.altezza);
    gruppo->setColonne(forma.colonne);
}

bool SceltaColore(int iniziale, int& scelto)
{
    // A negative colour is clamped to 0 (black), and only the low 24 bits are kept: 0x01FF0000
    // presets 0xFF0000.
    QColorDialog dialogo(shell::ui::coloreQt(quint32(std::max(iniziale, 0)) & 0xFFFFFF),
                         QApplication::activeWindow());
    dialogo.setObjectName(u"ColorDialog1"_s);
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const QColor colore = dialogo.selectedColor();
    if (!colore.isValid()) {
        base::ErroreTr(u"Colore selezionato errato"_s);
        return false;
    }
    // The Qt colour goes back to the 0x00BBGGRR integer form.
    scelto = int(coloreWindows(colore));
    return true;
}

int ScegliColore(int colore)
{
    // scelto starts at colore, so a cancelled dialog returns colore unchanged. colore is also
    // passed to entryPoint as its second argument.
    return base::ui::entryPoint(
        [&] {
            int scelto = colore;
            return SceltaColore(colore, scelto) ? scelto : colore;
        },
        colore);
}

FontDialogo FontPerDialogo(const QFont& font)
{
    FontDialogo d;
    // A family the desktop knows only as an alias ("Courier New", "Arial" drawn with their
    // metric twins) is not in the dialog's list, which would open on another family: it opens
    // on the family really drawn, and a font kept on it keeps its own name.
    d.richiesta = font.family();
    d.disegnata = QFontInfo(font).family();
    const QStringList famiglie = QFontDatabase::families();
    // This is an alias only when the requested family is missing from the database and the drawn
    // family is listed in it. If neither or both are listed, the font is passed to the dialog
    // unchanged.
    d.alias = !famiglie.contains(d.richiesta, Qt::CaseInsensitive) &&
              famiglie.contains(d.disegnata, Qt::CaseInsensitive);
    d.iniziale = font;
    if (d.alias)
        d.iniziale.setFamily(d.disegnata);
    // The dialog finds the style by its name, which the program's translations change
    // ("Normale" for "Regular"), and would fall on the family's first one: the font names
    // its style as the family does.
    const QString famiglia = d.iniziale.family();
    // The first style whose weight and slant match the font gives the style name. If none matches,
    // the style name is left as it was.
    for (const QString& stile : QFontDatabase::styles(famiglia)) {
        if (QFontDatabase::weight(famiglia, stile) == d.iniziale.weight() &&
            QFontDatabase::italic(famiglia, stile) == d.iniziale.italic()) {
            d.iniziale.setStyleName(stile);
            break;
        }
    }
    return d;
}

QFont FontDalDialogo(const FontDialogo& d, QFont scelto)
{
    // Weight and slant say the style; a style name would outweigh a later bold or italic.
    scelto.setStyleName(QString());
    // The requested name comes back only when the user stayed on the drawn family; choosing any
    // other family keeps that family.
    if (d.alias && scelto.family().compare(d.disegnata, Qt::CaseInsensitive) == 0)
        scelto.setFamily(d.richiesta);
    return scelto;
}

namespace {

// The font dialog on the font in use; with colore, a "Colore ..." button among the effects.
bool sceltaFont(QFont& font, quint32* colore, QWidget* parent, const QString& nomeDialogo)
{
    const FontDialogo perDialogo = FontPerDialogo(font);
    const QFont& iniziale = perDialogo.iniziale;
    QFontDialog dialogo(iniziale, parent);
    dialogo.setObjectName(nomeDialogo);
    dialogo.setOption(QFontDialog::DontUseNativeDialog);
    // The incoming colour is cut to 24 bits. Without colore the value stays 0 and is never written
    // out.
    quint32 scelto = colore ? *colore & 0xFFFFFF : 0;
    if (colore) {
        auto* pulsante = new QPushButton(base::TraduciFrase(u"Colore ..."_s));
        pulsante->setObjectName(u"Button_Colore"_s);
        pulsante->setAutoDefault(false);
        // mostra captures scelto by reference. This is valid because the dialog runs modally
        // within this function's scope.
        const auto mostra = [pulsante, &scelto] {
            QPixmap campione(16, 16);
            campione.fill(shell::ui::coloreQt(scelto));
            pulsante->setIcon(QIcon(campione));
        };
        mostra();
        // Among the effects, where the system font dialog keeps its colour; else at the bottom.
        QLayout* posto = dialogo.layout();
        // The last group box that has both a check box and a layout is chosen; if there is none,
        // the dialog's own layout is used.
        for (QGroupBox* gruppo : dialogo.findChildren<QGroupBox*>())
            if (gruppo->findChild<QCheckBox*>() && gruppo->layout())
                posto = gruppo->layout();
        if (posto)
            posto->addWidget(pulsante);
        // The connection ends with the dialog. A colour is taken only when the colour dialog is
        // accepted, and it reaches *colore only if the font dialog is accepted too.
        QObject::connect(pulsante, &QPushButton::clicked, &dialogo, [&scelto, mostra] {
            int nuovo = int(scelto);
            if (SceltaColore(int(scelto), nuovo)) {
                scelto = quint32(nuovo) & 0xFFFFFF;
                mostra();
            }
        });
    }
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    font = FontDalDialogo(perDialogo, dialogo.selectedFont());
    if (colore)
        *colore = scelto;
    return true;
}

}  // namespace

bool SceltaCarattereColore(QFont& font, quint32& colore, QWidget* parent)
{
    return sceltaFont(font, &colore, parent, u"FontDialog1"_s);
}

bool SceltaCarattere(QFont& font, QWidget* parent, const QString& nomeDialogo)
{
    return sceltaFont(font, nullptr, parent, nomeDialogo);
}

QWidget* FinestraProprietaria()
{
    // Modal widget first, then the active window, then the main window from the shell's window
    // state.
    if (QWidget* modale = QApplication::activeModalWidget())
        return modale;
    if (QWidget* attiva = QApplication::activeWindow())
        return attiva;
    return shell::ui::statoUiFinestre().principale;
}

void ImmagineVuota(QLabel* immagine, int larghezza, int altezza)
{
    // Sizes are clamped to at least 1 so that zero or negative values still give a valid pixmap.
    QPixmap vuota(std::max(larghezza, 1), std::max(altezza, 1));
    vuota.fill(Qt::white);
    immagine->setPixmap(vuota);
}

void ImpostaPeriodoDate(QDateEdit* da, QDateEdit* a, int tipo)
{
    if (const auto p = PeriodoDate(tipo)) {
        da->setDate(p->da);
        a->setDate(p->a);
    }
}

void ImpostaPeriodoDaCombo(QDateEdit* da, QDateEdit* a, const QComboBox* periodo, int anno)
{
    // Index 0 means no period is chosen, so the dates are left as they are.
    if (periodo->isHidden() || periodo->currentIndex() <= 0)
        return;
    // The current start date is passed in. An empty result leaves both date boxes unchanged.
    if (const auto p = PeriodoDaCombo(periodo->currentIndex(), anno, da->date())) {
        da->setDate(p->da);
        a->setDate(p->a);
    }
}

void InserisciAnnotazione(QTextEdit* editor, const QString& tabella)
{
    QString nota =
        ScegliValoreTabella(u"Annotazioni"_s, QString(), tabella, QString(), false, true, true, -1);
    // The table-state flag tells whether the lookup was confirmed. A cancelled lookup or a blank
    // note inserts nothing.
    if (!statoTabella().ValoreTabellaSceltoOk || base::StringaVuota(nota))
        return;
    // Macros in the note are replaced only when that service is set.
    if (const auto& macro = serviziTabella().SostituisciMacroDoc)
        nota = macro(nota);
    // Straight at the caret: what the user has copied stays on the clipboard.
    editor->insertPlainText(u' ' + nota + u' ');
}

bool StampaImmagineSu(QPrinter& stampante, const QString& file)
{
    const QImage immagine(file);
    if (immagine.isNull())
        return false;
    QPainter pittore;
    // If the printer cannot be started, nothing is drawn and the result is false.
    if (!pittore.begin(&stampante))
        return false;
    // The image is scaled to fill the rectangle, so its aspect ratio is not kept.
    const Margini m = RettangoloImmagine(stampante.width(), stampante.height());
    pittore.drawImage(QRect(m.sinistra, m.alto, m.larghezza, m.altezza), immagine);
    return pittore.end();
}

void StampaFileImmagine(const QString& file)
{
    // An empty name or a missing file returns before any dialog is shown.
    if (base::StringaVuota(file) || !QFileInfo::exists(file))
        return;
    QPrinter stampante;
    QPrintDialog dialogo(&stampante, QApplication::activeWindow());
    dialogo.setObjectName(u"PrintDialog1"_s);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // The document name is set after the dialog, on the printer the user configured.
    stampante.setDocName(base::TitoloStampa(u"Immagine"_s));
    if (!StampaImmagineSu(stampante, file))
        base::ErroreTr(u"Durante la stampa"_s);
}

namespace {

void righeAlbero(const QTreeWidgetItem* voce, int livello, QStringList& righe)
{
    // Depth-first, parent before children: A with child B and grandchild C gives "A", "\tB",
    // "\t\tC".
    righe.append(QString(livello, u'\t') + voce->text(0));
    for (int i = 0; i < voce->childCount(); ++i)
        righeAlbero(voce->child(i), livello + 1, righe);
}

}  // namespace

QStringList TestoAlbero(const QTreeWidget* albero)
{
    QStringList righe;
    for (int i = 0; i < albero->topLevelItemCount(); ++i)
        righeAlbero(albero->topLevelItem(i), 0, righe);
    return righe;
}

void StampaAlberoTesto(const QTreeWidget* albero, const QString& titolo)
{
    const QString file = FileMemoAlbero();
    // If the file cannot be written, the error is shown and the viewer is not opened. The viewer
    // is called only when its service is set.
    if (!platform::writeTextLines(file, TestoAlberoDaStampare(TestoAlbero(albero), titolo))) {
        base::ErroreTrPiu(u"Nel salvataggio "_s, file);
        return;
    }
    const TFormTabell* tabella = FormTabell();
    // The table form's window title is the caption when that form exists; otherwise titolo is
    // used.
    const QString didascalia = tabella ? tabella->windowTitle() : titolo;
    if (const auto& visualizza = shell::serviziPrincipale().VisualizzaFileRtf)
        visualizza(file, didascalia, true, true, false);
}

void StampaAlberoImmagine(QTreeWidget* albero, bool orizzontale)
{
    shell::ui::ApriAttesaTrBarra(u"Preparo la stampa"_s, true);
    const int w = albero->width() - 6;
    const int h = albero->height() - 6;
    const Dimensioni d = DimensioniAlberoImmagine(albero->width(), albero->height(), orizzontale);
    QImage bitmap(std::max(d.larghezza, 1), std::max(d.altezza, 1), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const QPixmap vista = albero->grab();
    // The copy is one pixel smaller than the trimmed widget size or the bitmap, whichever is less,
    // and it is read from (1,1) of the grab. A 400x300 tree on an 800x600 bitmap copies 393x293.
    const int larghezza = std::min(w, bitmap.width()) - 1;
    const int altezza = std::min(h, bitmap.height()) - 1;
    if (larghezza > 0 && altezza > 0) {
        QPainter pittore(&bitmap);
        // Column by column, so that the bar moves on a wide tree.
        constexpr int passo = 64;
        for (int x = 0; x < larghezza; x += passo) {
            // In 64-pixel strips, a width of 393 takes seven steps, the last 9 pixels wide, and
            // the bar ends at 393 of 393.
            const int n = std::min(passo, larghezza - x);
            pittore.drawPixmap(QRect(x, 0, n, altezza), vista, QRect(x + 1, 1, n, altezza));
            shell::ui::AvanzaAttesa(x + n, larghezza);
        }
    }
    const QString file = base::PercorsoStGraf();
    const bool salvato = bitmap.save(file, "BMP");
    // The wait bar closes before any error message or print dialog appears.
    shell::ui::ChiudiAttesa();
    if (!salvato) {
        base::ErroreTrPiu(u"Nel salvataggio "_s, file);
        return;
    }
    StampaFileImmagine(file);
}

void RiempiListaSpunte(QListWidget* lista, const QStringList& voci, const QString& spunte)
{
    // Signals are blocked while the list is rebuilt and come back at the end of the scope, so no
    // change handlers run for the refill.
    const QSignalBlocker blocco(lista);
    lista->clear();
    for (qsizetype i = 0; i < voci.size(); ++i) {
        auto* item = new QListWidgetItem(voci[i], lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(base::FlagSiInPosizione(spunte, int(i)) ? Qt::Checked : Qt::Unchecked);
    }
}

void AspettoCella(QTableWidgetItem* cella, quint32 sfondo, quint32 testo, int allineamento)
{
    cella->setBackground(base::ui::coloreQt(sfondo));
    cella->setForeground(base::ui::coloreQt(testo));
    // Any value other than 1 or 2, including 0, aligns left.
    cella->setTextAlignment(allineamento == 1   ? Qt::AlignRight | Qt::AlignVCenter
                            : allineamento == 2 ? Qt::AlignCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
}

QTableWidgetItem* CellaTabella(QTableWidget* tabella, int riga, int colonna, bool modificabile)
{
    // An existing item is returned as it is; modificabile applies only to an item made here.
    QTableWidgetItem* item = tabella->item(riga, colonna);
    if (!item) {
        item = new QTableWidgetItem;
        if (!modificabile)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        tabella->setItem(riga, colonna, item);
    }
    return item;
}

QStringList RigheMemo(const QPlainTextEdit* memo)
{
    const QString testo = memo->toPlainText();
    // Empty text gives no lines rather than one empty line. A trailing newline gives a final empty
    // line: "a\nb\n" gives "a", "b", "".
    return testo.isEmpty() ? QStringList() : testo.split(u'\n');
}

void MostraMemo(QPlainTextEdit* memo, const QStringList& righe, const CarattereStampa& c)
{
    // Joining with '\n' is the inverse of RigheMemo's split.
    memo->setPlainText(righe.join(u'\n'));
    memo->setFont(FontDaCarattere(c));
    // The box shows its text in the font's colour, as it prints.
    QPalette colori = memo->palette();
    colori.setColor(QPalette::Text, base::ui::coloreQt(c.colore));
    memo->setPalette(colori);
}

QFont FontDaCarattere(const CarattereStampa& c)
{
    QFont f(c.nome);
    // A size of 0 or less keeps the font's default point size.
    if (c.dimensione > 0)
        f.setPointSize(c.dimensione);
    const base::FontStyle s = base::StileFontDaIntero(c.stile);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    f.setStrikeOut(s.strikeOut);
    return f;
}

CarattereStampa CarattereDaFont(const QFont& f, quint32 colore)
{
    CarattereStampa c;
    c.nome = f.family();
    // pointSize is -1 for a font sized in pixels, and that case is stored as 9.
    c.dimensione = f.pointSize() > 0 ? f.pointSize() : 9;
    // The four style flags are packed into the one integer that StileFontDaIntero unpacks.
    c.stile = base::StileFontIntero({f.bold(), f.italic(), f.underline(), f.strikeOut()});
    c.colore = colore;
    return c;
}

}  // namespace report::ui
