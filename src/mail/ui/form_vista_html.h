#pragma once

// The program's own viewer for a received HTML page or SVG picture: no script runs, no link
// is followed and nothing is fetched from the network.

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace mail::ui {

class TFormVistaHtml : public QDialog {
    Q_OBJECT
public:
    explicit TFormVistaHtml(const QString& percorso, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

/// Shows the file modally in TFormVistaHtml.
void MostraFileHtml(const QString& percorso);

}  // namespace mail::ui
