#pragma once

// Pieces every window builds the same way: the OK/Annulla pair, a control with nothing
// behind it, the text a paste command takes.

#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractItemModel;
class QAction;
class QObject;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QPushButton;
class QWidget;

namespace base::ui {

/// How one window's OK/Annulla pair is made; the names are the window's control names.
struct OkCancelStyle {
    QString okName;
    QString cancelName;
    QString okText = QStringLiteral("OK");
    QString cancelText = QStringLiteral("Annulla");
    bool translated = true;   // the texts go through TraduciFrase
    bool okDefault = true;    // Enter anywhere in the dialog presses OK
    bool autoDefault = true;  // false: a focused button does not take Enter for itself
};

struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

/// Creates the pair as children of parent; the caller places and connects them.
OkCancelButtons makeOkCancel(QWidget* parent, const OkCancelStyle& style);
/// As makeOkCancel, then appends OK and Annulla to row in that order.
OkCancelButtons addOkCancel(QBoxLayout* row, QWidget* parent, const OkCancelStyle& style);

/// A named push button that never takes Enter for itself (the dialog's default keeps it).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& text);
/// A named spin box over minimum..maximum, at value when given; a text that does not read is
/// refused once taken, never read as another number (CasellaIntero).
QSpinBox* makeSpinBox(QWidget* parent, const QString& name, int minimum, int maximum);
QSpinBox* makeSpinBox(QWidget* parent, const QString& name, int minimum, int maximum, int value);

/// The clipboard's text for a paste command. A clipboard with no text, or only blanks, is
/// said so ("Gli appunti non contengono testo") and gives false, so that what the field
/// holds stays as it is.
[[nodiscard]] bool TestoAppunti(QString& testo);

/// A password field: what is typed shows as "*", whatever the desktop's own mask character.
void mascheraPassword(QLineEdit* campo);

/// Controls shown and hidden while a window is open keep their place when hidden, so that
/// showing one moves no other control under the mouse. A null control is skipped.
void tieniPosto(std::initializer_list<QWidget*> controlli);

/// Disables a control that has nothing behind it, says why in its tooltip and marks it, so
/// a check can tell a deliberate gap from a forgotten hook.
void markNotAvailable(QWidget* control, const QString& reason);
void markNotAvailable(QAction* action, const QString& reason);
bool isMarkedNotAvailable(const QObject* control);

/// Calls f whenever the model's texts may have changed: a reset, a change of data, rows added
/// or removed, a new layout.
void AllaModificaDeiTesti(QAbstractItemModel* modello, QObject* contesto,
                          const std::function<void()>& f);

/// Ctrl+Tab and Ctrl+Shift+Tab land on hidden pages too: from then on the pages go on, the
/// way the keys went, to the next shown one.
void SaltaPagineNascoste(QTabWidget* pagine);

}  // namespace base::ui
