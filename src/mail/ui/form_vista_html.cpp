/*
 * Builds a dialog that shows one local file: an SVG is placed as an image inside a small generated
 * HTML page, and any other file is loaded as an HTML resource. The file's folder is the browser's
 * search path, so relative images and styles in the page are looked up beside it. MostraFileHtml
 * creates the dialog on the stack inside base::ui::entryPoint, parented to the active window, and
 * runs it modally until it is closed.
 */
#include "mail/ui/form_vista_html.h"

#include "base/ui/entry_point.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

TFormVistaHtml::TFormVistaHtml(const QString& percorso, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormVistaHtml"_s);
    new shell::ui::ContrattoFinestra(this, u"FormVistaHtml"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    const QFileInfo info(percorso);
    setWindowTitle(info.fileName());
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(u"Browser"_s);
    // Links are shown, never followed: a page from outside leads nowhere.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({info.absolutePath()});
    // The suffix test ignores case, so "SVG" counts too; an img tag makes the text browser draw
    // the picture instead of reading its markup as a page.
    if (info.suffix().compare(u"svg"_s, Qt::CaseInsensitive) == 0) {
        m_browser->setHtml(u"<img src=\""_s +
                           QUrl::fromLocalFile(info.absoluteFilePath()).toString() + u"\">"_s);
    } else {
        m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()),
                             QTextDocument::HtmlResource);
    }
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pulsanti->setObjectName(u"Pulsanti"_s);
    // The only key is Close, whose rejected signal ends exec.
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(pulsanti);
    resize(800, 600);
}

void MostraFileHtml(const QString& percorso)
{
    // The dialog lives only for the lambda's run; exec blocks until the dialog is rejected, so the
    // file is shown by one window at a time per call.
    base::ui::entryPoint([&] {
        TFormVistaHtml finestra(percorso, QApplication::activeWindow());
        finestra.exec();
    });
}

}  // namespace mail::ui
