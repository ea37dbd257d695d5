/*
 * Finds layout faults in a shown window and returns them as French messages, one per fault.
 * layoutFaults walks the window's visible children container by container. It checks each
 * control's font and, by kind, whether its text fits, then its rectangle against the container's
 * inner area, the frame title and each later sibling, and descends into frames and plain panels.
 * titleFaults with x11TypeFaults, and textBoxFaults, check the window frame and the line edits
 * separately. captureWindow saves a PNG of the window when DAS_CAPTURES names a folder.
 */
#include "support/layout_check.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextDocument>
#include <cmath>

#include "platform/form.h"

namespace testing_support {

namespace {

// The text as drawn: a single "&" marks a shortcut and is not shown.
QString shownText(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    // An "&" followed by another character is dropped and that character kept: "&Fichier" gives
    // "Fichier", "&&" gives "&". A trailing "&" is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QString nameOf(const QWidget* w) {
  // A named widget is reported by its name. Any other is reported by class and text, such as
  // QLabel «Code».
  if (!w->objectName().isEmpty()) return w->objectName();
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w))
    text = l->text();
  else if (auto* b = qobject_cast<const QAbstractButton*>(w))
    text = b->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w))
    text = g->title();
  return QStringLiteral("%1 «%2»").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// Widgets whose children are controls of the window: frames and plain panels.
bool isContainer(const QWidget* w) {
  if (qobject_cast<const QGroupBox*>(w)) return true;
  const char* cls = w->metaObject()->className();
  // The class name must match exactly, so subclasses such as QLabel, which derives from QFrame,
  // are not walked into.
  return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
}

// The visible child widgets of a container that are part of the window's
// layout (its own window-level children, such as dialogs, are not).
QList<QWidget*> visibleChildren(QWidget* parent, QWidget* window) {
  QList<QWidget*> out;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // isVisibleTo counts a child as shown if it would be visible with the window, even before the
    // window itself is shown.
    if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
    out << w;
  }
  return out;
}

QString rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3 × %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString size(int need, int have) { return QStringLiteral("%1 px pour %2").arg(need).arg(have); }

// Widest line and line count of a text.
QSize textSize(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  // n lines take n heights plus n−1 leadings: 2 lines of height 16 with leading 1 need 33 px.
  return {width, int(lines.size()) * fm.height() + (int(lines.size()) - 1) * fm.leading()};
}

void checkLabel(QLabel* l, QStringList& faults) {
  QString text = l->text();
  if (text.isEmpty()) return;
  // Rich text is measured on its plain text, without its tags.
  if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
    QTextDocument doc;
    doc.setHtml(text);
    text = doc.toPlainText();
  }
  // "&" is a shortcut mark only on a label with a buddy, so only then is it removed before
  // measuring.
  if (l->buddy()) text = shownText(text);
  // A negative indent means the style's default and is counted as 0 here.
  const int inset = l->margin() * 2 + std::max(l->indent(), 0);
  const QRect area = l->contentsRect().adjusted(0, 0, -inset, -l->margin() * 2);
  const QFontMetrics fm(l->font());
  if (l->wordWrap()) {
    // A wrapping label can always narrow its lines, so only its height for the current width is
    // checked.
    const int need = l->heightForWidth(l->width());
    if (need > l->height())
      faults << QStringLiteral("%1 : texte « %2 » coupé en hauteur (%3)").arg(nameOf(l), text, size(need, l->height()));
    return;
  }
  const QSize need = textSize(fm, text);
  if (need.width() > area.width())
    faults << QStringLiteral("%1 : texte « %2 » coupé (%3)").arg(nameOf(l), text, size(need.width(), area.width()));
  if (need.height() > area.height())
    faults << QStringLiteral("%1 : texte « %2 » coupé en hauteur (%3)")
                  .arg(nameOf(l), text, size(need.height(), area.height()));
}

void checkButton(QAbstractButton* b, QStringList& faults) {
  if (b->text().isEmpty()) return;
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  QStyle::SubElement element;
  if (auto* p = qobject_cast<QPushButton*>(b)) {
    element = QStyle::SE_PushButtonContents;
    if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
  } else if (qobject_cast<QCheckBox*>(b)) {
    element = QStyle::SE_CheckBoxContents;
  } else if (qobject_cast<QRadioButton*>(b)) {
    element = QStyle::SE_RadioButtonContents;
  } else {
    // Buttons other than push, check and radio buttons are not checked.
    return;
  }
  // The content area comes from the style, using the same options that drawing the button uses.
  const QRect area = b->style()->subElementRect(element, &opt, b);
  const QFontMetrics fm(b->font());
  const QString text = shownText(b->text());
  QSize need = textSize(fm, text);
  // An icon adds its width plus a 4 px gap before the text.
  if (!b->icon().isNull()) need.rwidth() += b->iconSize().width() + 4;
  if (need.width() > area.width())
    faults << QStringLiteral("%1 : texte « %2 » coupé (%3)").arg(nameOf(b), text, size(need.width(), area.width()));
  if (need.height() > area.height())
    faults << QStringLiteral("%1 : texte « %2 » coupé en hauteur (%3)")
                  .arg(nameOf(b), text, size(need.height(), area.height()));
}

QRect groupTitle(QGroupBox* g) {
  // No title gives a null rectangle, which callers take as "nothing to check".
  if (g->title().isEmpty()) return {};
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = Qt::Alignment(g->alignment());
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

void checkGroupTitle(QGroupBox* g, QStringList& faults) {
  const QRect title = groupTitle(g);
  if (title.isNull()) return;
  const QString text = shownText(g->title());
  // The title is drawn from its start: blanks at its end show nothing.
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  const int need = QFontMetrics(g->font()).horizontalAdvance(text.left(end));
  // A fault when the title leaves the box or is narrower than its text. The width reported is the
  // smaller of the title's width and the room from its left edge to the box's right edge.
  if (!g->rect().contains(title) || title.width() < need)
    faults << QStringLiteral("%1 : titre « %2 » coupé (%3)")
                  .arg(nameOf(g), text, size(need, std::min(title.width(), g->width() - title.left())));
}

// A grid: each visible column shows its caption and the texts of its first
// rows whole (a cell cut with "…" while the grid has room is a fault too).
void checkGrid(QTableView* t, QStringList& faults) {
  QAbstractItemModel* model = t->model();
  if (!model) return;
  QHeaderView* header = t->horizontalHeader();
  const QFontMetrics headerFm(header->font());
  const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const QFontMetricsF cellFm(t->font());
  // The text margins of a cell, and its grid line.
  const int cellMargin =
      2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + (t->showGrid() ? 1 : 0);
  // At most the first 100 rows of each column are measured.
  const int rows = std::min(model->rowCount(), 100);
  for (int c = 0; c < model->columnCount(); ++c) {
    // With the header hidden, no column is checked.
    if (t->isColumnHidden(c) || !header->isVisible()) continue;
    const int have = t->columnWidth(c);
    const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const int need = headerFm.horizontalAdvance(caption) + 2 * headerMargin;
    if (need > have)
      faults << QStringLiteral("%1 : titre de colonne « %2 » coupé (%3)").arg(nameOf(t), caption, size(need, have));
    for (int r = 0; r < rows; ++r) {
      const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
      const int needCell = int(std::ceil(cellFm.horizontalAdvance(text))) + cellMargin;
      if (needCell > have) {
        faults << QStringLiteral("%1 : « %2 » coupé en colonne « %3 » (%4)")
                      .arg(nameOf(t), text, caption, size(needCell, have));
        // One fault per column: the first cut cell is reported and the rest of the column skipped.
        break;
      }
    }
  }
}

// A calendar: the day names over its columns, the week numbers and the days
// show whole in their cells (its cells are drawn cut with "…").
void checkCalendar(QCalendarWidget* c, QStringList& faults) {
  auto* view = c->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  if (!view || !view->model()) return;
  QAbstractItemModel* model = view->model();
  // The text margins of a cell, and its grid line.
  const int margin =
      2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + (view->showGrid() ? 1 : 0);
  for (int col = 0; col < model->columnCount(); ++col) {
    if (view->isColumnHidden(col)) continue;
    const int have = view->columnWidth(col);
    for (int r = 0; r < model->rowCount(); ++r) {
      const QModelIndex i = model->index(r, col);
      const QString text = i.data(Qt::DisplayRole).toString();
      // Empty cells and hidden rows are skipped.
      if (text.isEmpty() || view->isRowHidden(r)) continue;
      const QVariant font = i.data(Qt::FontRole);
      // Each cell may carry its own font, such as bold day names, so each is measured with it.
      const QFontMetricsF fm(font.isValid() ? font.value<QFont>() : view->font());
      const int need = int(std::ceil(fm.horizontalAdvance(text))) + margin;
      if (need > have) {
        faults << QStringLiteral("%1 : « %2 » coupé (%3)").arg(nameOf(c), text, size(need, have));
        break;
      }
    }
  }
}

void checkTextBox(QLineEdit* e, QStringList& faults) {
  const QString text = e->displayText();
  if (text.isEmpty()) return;
  const QMargins m = e->textMargins();
  const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
  // The box's own inner margin beside its frame, 2 pixels each side.
  const int have = e->width() - 2 * frame - m.left() - m.right() - 2 * 2;
  const int need = int(std::ceil(QFontMetricsF(e->font()).horizontalAdvance(text)));
  if (need > have) faults << QStringLiteral("%1 : valeur « %2 » coupée (%3)").arg(nameOf(e), text, size(need, have));
}

void checkFont(QWidget* w, QStringList& faults) {
  const QFont reference = QApplication::font();
  const QFont f = w->font();
  // Only the family and point size must match the application font; weight and style may differ.
  if (f.family() != reference.family() || f.pointSizeF() != reference.pointSizeF())
    faults << QStringLiteral("%1 : police %2 %3 au lieu de %4 %5")
                  .arg(nameOf(w), f.family())
                  .arg(f.pointSizeF())
                  .arg(reference.family())
                  .arg(reference.pointSizeF());
}

void checkControl(QWidget* w, QStringList& faults) {
  checkFont(w, faults);
  // A control that is none of these kinds gets only the font check.
  if (auto* l = qobject_cast<QLabel*>(w))
    checkLabel(l, faults);
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    checkButton(b, faults);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    checkGroupTitle(g, faults);
  else if (auto* t = qobject_cast<QTableView*>(w))
    checkGrid(t, faults);
  else if (auto* c = qobject_cast<QCalendarWidget*>(w))
    checkCalendar(c, faults);
}

// The controls of one container: each checked, then their places.
void checkContainer(QWidget* parent, QWidget* window, QStringList& faults) {
  const QList<QWidget*> kids = visibleChildren(parent, window);
  auto* frame = qobject_cast<QGroupBox*>(parent);
  // Inside a frame, its controls stay within its border and below its title.
  const QRect inside = frame ? frame->contentsRect() : parent->rect();
  const QRect title = frame ? groupTitle(frame) : QRect();
  for (int i = 0; i < kids.size(); ++i) {
    QWidget* w = kids[i];
    checkControl(w, faults);
    if (!inside.contains(w->geometry()))
      faults << QStringLiteral("%1 : dépasse de %2 (%3 hors de %4)")
                    .arg(nameOf(w), nameOf(parent), rectText(w->geometry()), rectText(inside));
    if (!title.isNull() && w->geometry().intersects(title))
      faults << QStringLiteral("%1 : couvre le titre de %2").arg(nameOf(w), nameOf(parent));
    // Each pair of siblings is compared once, since j starts after i.
    for (int j = i + 1; j < kids.size(); ++j)
      if (w->geometry().intersects(kids[j]->geometry()))
        faults << QStringLiteral("%1 et %2 se chevauchent").arg(nameOf(w), nameOf(kids[j]));
    // A frame or plain panel is itself checked first, then walked for its own children.
    if (isContainer(w)) checkContainer(w, window, faults);
  }
}

}  // namespace

QStringList layoutFaults(QWidget* window) {
  QStringList faults;
  // The window's own font is checked too, as well as its controls'.
  checkFont(window, faults);
  checkContainer(window, window, faults);
  return faults;
}

QStringList x11TypeFaults(QWidget* window) {
  QStringList faults;
  // The type the X11 platform writes in _NET_WM_WINDOW_TYPE: one of these
  // attributes when set, otherwise the window's own type.
  static const struct {
    Qt::WidgetAttribute attribut;
    const char* nom;
  } types[] = {
      {Qt::WA_X11NetWmWindowTypeDesktop, "bureau"},
      {Qt::WA_X11NetWmWindowTypeDock, "dock"},
      {Qt::WA_X11NetWmWindowTypeToolBar, "barre d'outils"},
      {Qt::WA_X11NetWmWindowTypeMenu, "menu"},
      {Qt::WA_X11NetWmWindowTypeUtility, "utilitaire"},
      {Qt::WA_X11NetWmWindowTypeSplash, "écran d'accueil"},
      {Qt::WA_X11NetWmWindowTypeDialog, "dialogue forcé"},
      {Qt::WA_X11NetWmWindowTypeDropDownMenu, "menu déroulant"},
      {Qt::WA_X11NetWmWindowTypePopupMenu, "menu surgissant"},
      {Qt::WA_X11NetWmWindowTypeToolTip, "bulle"},
      {Qt::WA_X11NetWmWindowTypeNotification, "notification"},
      {Qt::WA_X11NetWmWindowTypeCombo, "liste"},
      {Qt::WA_X11NetWmWindowTypeDND, "glisser-déposer"},
  };
  // Each X11 type attribute that is set gives its own fault.
  for (const auto& t : types)
    if (window->testAttribute(t.attribut))
      faults << QStringLiteral("%1 : type X11 « %2 » imposé").arg(nameOf(window), QString::fromUtf8(t.nom));
  const Qt::WindowType type = window->windowType();
  // Any type other than Dialog or Window, such as Qt::Tool, is reported with its number.
  if (type != Qt::Dialog && type != Qt::Window)
    faults << QStringLiteral("%1 : ni dialogue ni fenêtre normale (type Qt %2)").arg(nameOf(window)).arg(int(type));
  return faults;
}

QStringList titleFaults(QWidget* window) {
  QStringList faults;
  // The frame is the top-level window, or the MDI subwindow when the form has one.
  QWidget* cadre = window->window();
  if (auto* f = qobject_cast<platform::Form*>(window); f && f->subWindow()) cadre = f->subWindow();
  const Qt::WindowFlags flags = cadre->windowFlags();
  const bool reduire = flags & Qt::WindowMinimizeButtonHint;
  const bool agrandir = flags & Qt::WindowMaximizeButtonHint;
  // A window counts as fixed-size when its minimum and maximum sizes are equal.
  const bool fixe = cadre->minimumSize() == cadre->maximumSize();
  if (fixe && (reduire || agrandir))
    faults << QStringLiteral("%1 : boutons réduire ou agrandir sur une fenêtre de taille fixe").arg(nameOf(window));
  // An MDI subwindow is not a window, so the X11 type is checked only on top-level frames.
  if (cadre->isWindow()) faults << x11TypeFaults(cadre);
  QFont police = QApplication::font();
  police.setBold(true);
  // The frame's icon, its buttons (close, and minimise and maximise when
  // shown) and the margins around the title.
  constexpr int kIcone = 24, kBouton = 22, kMarges = 16;
  const int boutons = 1 + int(reduire) + int(agrandir);
  // A 200 px bold title with minimise and maximise buttons needs 200 + 24 + 22 × 3 + 16 = 306 px.
  const int besoin =
      QFontMetrics(police).horizontalAdvance(cadre->windowTitle()) + kIcone + kBouton * boutons + kMarges;
  if (cadre->width() < besoin)
    faults << QStringLiteral("%1 : titre « %2 » coupé (%3)")
                  .arg(nameOf(window), cadre->windowTitle(), size(besoin, cadre->width()));
  return faults;
}

QStringList textBoxFaults(QWidget* window) {
  QStringList faults;
  for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
    // The window's own boxes; those inside a composite control (a list, a
    // calendar, the duration control) belong to it.
    QWidget* parent = e->parentWidget();
    // Boxes whose parent is neither the window nor a frame or plain panel belong to a composite
    // control and are skipped.
    if (!e->isVisibleTo(window) || (parent != window && !isContainer(parent))) continue;
    checkTextBox(e, faults);
  }
  return faults;
}

QString captureWindow(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("DAS_CAPTURES");
  // With the variable unset or empty, no file is written and an empty path is returned.
  if (folder.isEmpty()) return {};
  QDir().mkpath(folder);
  QWidget* shown = window;
  if (auto* form = qobject_cast<platform::Form*>(window); form && form->subWindow()) shown = form->subWindow();
  const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
  // An empty path is returned when the PNG cannot be saved.
  return shown->grab().save(file) ? file : QString();
}

}  // namespace testing_support
