#include "qsl/ui/CardDesignWindow.h"

#include "qsl/cards/CardDesignFiles.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/print/PrintTarget.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
const char* const kIndex = "cardIndex";
const char* const kIsLabel = "cardLabel";

int px(qint32 twips)
{
    return Twips::toPixels(twips);
}

qint32 twips(int pixels)
{
    return qint32(std::lround(Twips::fromPixels(pixels)));
}
} // namespace

CardDesignWindow::CardDesignWindow(CardServices services, QWidget* parent) : QWidget(parent), s_(std::move(services))
{
    setObjectName(QStringLiteral("frmCardDesign"));
    setWindowTitle(QStringLiteral("Design Window"));
    background_ = new QLabel(this);
    background_->setObjectName(QStringLiteral("ImageBox_0"));
    background_->setAutoFillBackground(true);
    background_->setScaledContents(true);
    background_->setProperty(kIndex, 0);
    background_->setProperty(kIsLabel, false);
    background_->installEventFilter(this);
    pictures_.insert(0, background_);
    refresh();
}

CardDesignWindow::~CardDesignWindow() = default;

bool CardDesignWindow::instantMode() const
{
    return cardDesigner().CardDesignOpen;
}

QWidget* CardDesignWindow::cardArea() const { return background_; }
QLabel* CardDesignWindow::labelBox(int index) const { return labels_.value(index); }
QLabel* CardDesignWindow::imageBox(int index) const { return pictures_.value(index); }

void CardDesignWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QLabel* CardDesignWindow::makeBox(const QString& name)
{
    auto* box = new QLabel(background_);
    box->setObjectName(name);
    box->setTextFormat(Qt::PlainText);
    box->setMouseTracking(true);
    box->installEventFilter(this);
    return box;
}

void CardDesignWindow::applyLabel(QLabel* box, const CardLabel& l)
{
    box->setText(l.caption);
    QFont f(l.fontName);
    f.setPointSizeF(l.fontSize > 0 ? l.fontSize : 8.25);
    f.setBold(l.bold);
    f.setItalic(l.italic);
    f.setStrikeOut(l.strikethru);
    f.setUnderline(l.underline);
    box->setFont(f);
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, colourFromWindowsNumber(quint32(l.foreColor)));
    p.setColor(QPalette::Window, colourFromWindowsNumber(quint32(l.backColor)));
    box->setPalette(p);
    box->setAutoFillBackground(l.opaque);
    const Qt::Alignment h = l.alignment == 1 ? Qt::AlignRight : l.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    box->setAlignment(h | Qt::AlignVCenter);
    box->setFrameShape(printView_ ? QFrame::NoFrame : QFrame::Box);
    // A label box sizes itself to its text and font.
    box->adjustSize();
    box->move(px(l.left), px(l.top));
    box->setVisible(l.visible);
}

void CardDesignWindow::applyPicture(QLabel* box, int index, const CardPicture& p)
{
    if (index == 0) {
        box->setGeometry(0, 0, px(design_.width), px(design_.height));
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, colourFromWindowsNumber(quint32(design_.backColor)));
        box->setPalette(pal);
    } else {
        box->setGeometry(px(p.left), px(p.top), std::max(1, px(p.width)), std::max(1, px(p.height)));
        box->setScaledContents(true);
        box->setFrameShape(printView_ ? QFrame::NoFrame : QFrame::Box);
        box->show();
    }
    const QPixmap picture = pixmaps_.value(index);
    if (picture.isNull())
        box->clear();
    else
        box->setPixmap(picture);
}

void CardDesignWindow::setPicture(int index, const QPixmap& picture)
{
    if (picture.isNull())
        pixmaps_.remove(index);
    else
        pixmaps_.insert(index, picture);
}

QPixmap CardDesignWindow::readPicture(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    // A picture that cannot be read is tried once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    return {};
}

void CardDesignWindow::refresh()
{
    // Boxes of labels and pictures that are gone.
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (!design_.labels.count(it.key())) {
            delete it.value();
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it.key() != 0 && !design_.pictures.count(it.key())) {
            delete it.value();
            pixmaps_.remove(it.key());
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    const auto bg = design_.pictures.find(0);
    applyPicture(background_, 0, bg != design_.pictures.end() ? bg->second : design_.background());
    for (const auto& [index, p] : design_.pictures) {
        if (index == 0)
            continue;
        QLabel* box = pictures_.value(index);
        if (!box) {
            box = makeBox(QStringLiteral("ImageBox_") + QString::number(index));
            box->setProperty(kIndex, index);
            box->setProperty(kIsLabel, false);
            pictures_.insert(index, box);
        }
        applyPicture(box, index, p);
        box->raise();
    }
    for (const auto& [index, l] : design_.labels) {
        QLabel* box = labels_.value(index);
        if (!box) {
            box = makeBox(QStringLiteral("LabelBox_") + QString::number(index));
            box->setProperty(kIndex, index);
            box->setProperty(kIsLabel, true);
            labels_.insert(index, box);
        }
        applyLabel(box, l);
        box->raise();
    }
    // Texts lie above the pictures, the data labels above every other text.
    for (int i = 1; i <= 8; ++i)
        if (QLabel* box = labels_.value(i))
            box->raise();
    setFixedSize(background_->size());
}

void CardDesignWindow::setDesign(const CardDesign& design)
{
    design_ = design;
    pixmaps_.clear();
    for (const auto& [index, p] : design_.pictures) {
        const QPixmap picture = readPicture(p.path);
        if (!picture.isNull())
            pixmaps_.insert(index, picture);
    }
    refresh();
}

void CardDesignWindow::CreateNew()
{
    design_.clear();
    pixmaps_.clear();
    refresh();
}

void CardDesignWindow::dropborders(bool printView)
{
    printView_ = printView;
    for (int i = 1; i <= 8; ++i) {
        auto it = design_.labels.find(i);
        if (it == design_.labels.end())
            continue;
        it->second.visible = printView ? !it->second.caption.trimmed().isEmpty() : true;
    }
    refresh();
}

void CardDesignWindow::load()
{
    readRememberedCardDesign();
    if (instantMode() && !cardDesigner().CardDesignFile.isEmpty()) {
        LoadFileInstant();
        GetVariables();
    }
}

void CardDesignWindow::LoadFileInstant()
{
    CreateNew();
    const QString path = rememberedCardDesignPath();
    cardDesignFolder();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        dropborders(true);
        return;
    }
    CardDesign d;
    d.width = design_.width;
    d.height = design_.height;
    QString error;
    if (!loadCardDesignFile(path, &d, &error)) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_LoadFileInstant "), 0, error);
    } else {
        setDesign(d);
    }
    dropborders(true);
    setCaption(QStringLiteral("Design Window - File: ") + path);
}

void CardDesignWindow::GetVariables()
{
    readCardSwitches(switches_);
}

CardFillSettings CardDesignWindow::fillSettings() const
{
    CardFillSettings s = switches_;
    s.formats = qslFormats();
    s.frequencyFormat = userConfig().options.FrequencyFormat;
    s.roverMode = s_.roverMode && s_.roverMode();
    return s;
}

bool CardDesignWindow::fill(const CardDataTexts& texts, const CardQso& q)
{
    if (!fillCardDesign(design_, texts, q))
        return false;
    // Edit view shows every data label; the print view only those with text.
    if (!printView_)
        for (int i = 1; i <= 8; ++i)
            design_.labels[i].visible = true;
    QSLdatachanged = true;
    refresh();
    return true;
}

void CardDesignWindow::GetItems()
{
    if (!remote_.attached())
        return;
    const std::optional<CardQso> q = remote_.qso();
    // A card of no QSO marks none, whatever it showed before.
    cardQso_ = q;
    if (!q)
        return;
    if (!fill(cardTextsFromRecord(*q, fillSettings()), *q))
        setCaption(QStringLiteral("NO QSL FILE LOADED"));
}

void CardDesignWindow::GetLogItems()
{
    if (!s_.entryQso)
        return;
    const CardQso q = s_.entryQso();
    if (q.callsign.isEmpty()) {
        cardQso_.reset();
        setCaption(QStringLiteral("No QSO Selected in Log"));
        return;
    }
    cardQso_ = q;
    fill(cardTextsFromEntry(q, fillSettings()), q);
}

void CardDesignWindow::paintCard(PrintTarget& target)
{
    // The card as the screen shows it, box by box in their order from the back,
    // drawn afresh at the printer's resolution: texts stay texts, the card
    // keeps its size in millimetres.
    QPainter& p = target.painter();
    const double k = target.perTwip() * Twips::perPixel(background_->logicalDpiX());
    auto onPaper = [k](const QRect& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    const QRectF card = onPaper(background_->rect());
    p.save();
    p.setClipRect(card);
    p.fillRect(card, colourFromWindowsNumber(quint32(design_.backColor)));
    if (!background_->pixmap().isNull())
        p.drawPixmap(card, background_->pixmap(), QRectF(background_->pixmap().rect()));
    for (QObject* o : background_->children()) {
        auto* box = qobject_cast<QLabel*>(o);
        if (!box || !box->isVisibleTo(background_))
            continue;
        const QRectF r = onPaper(box->geometry());
        const bool isLabel = box->property(kIsLabel).toBool();
        if (isLabel && box->autoFillBackground())
            p.fillRect(r, box->palette().color(QPalette::Window));
        if (!isLabel && !box->pixmap().isNull())
            p.drawPixmap(r, box->pixmap(), QRectF(box->pixmap().rect()));
        if (box->frameShape() != QFrame::NoFrame) {
            p.setPen(QPen(box->palette().color(QPalette::WindowText), k));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(k / 2, k / 2, -k / 2, -k / 2));
        }
        if (isLabel) {
            const QRect inner = box->contentsRect();
            p.setFont(box->font());
            p.setPen(box->palette().color(QPalette::WindowText));
            p.drawText(onPaper(inner.translated(box->pos())), int(box->alignment()) | Qt::TextDontClip, box->text());
        }
    }
    p.restore();
}

QPixmap CardDesignWindow::grabCard()
{
    return background_->grab();
}

bool CardDesignWindow::printCard(QPageLayout::Orientation orientation, bool askPrinter)
{
    auto fail = [](const QString& why) {
        Prompter::instance().message(QStringLiteral("Not able to complete task  ") + why, QString(), QMessageBox::Ok,
                                     QMessageBox::Warning);
        return false;
    };
    const QSizeF mm(design_.width / 56.7, design_.height / 56.7);
    QString pdf;
    {
        PrintTarget target(QStringLiteral("QSL Card"), {mm, orientation, true, true, true});
        if (!target.begin(this, askPrinter))
            return target.error().isEmpty() ? false : fail(target.error());
        paintCard(target);
        if (!target.end())
            return fail(target.error());
        pdf = target.pdfPath();
    }
    if (!pdf.isEmpty())
        Prompter::instance().message(QStringLiteral("NO PRINTER - PRINTED TO FILE:") + QChar(13) + pdf,
                                     QStringLiteral("PRINTING"));
    return true;
}

bool CardDesignWindow::askAndMarkRemote(const std::function<std::optional<QString>(const QString& present)>& rule)
{
    if (Prompter::instance().message(QStringLiteral("Update Log Database?"), QStringLiteral("PRINTING"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return false;
    if (!remote_.attached() || !remote_.mark)
        return true;
    // The QSO the card was filled from, not whatever the entry window or the
    // queue shows now: the card printed is of that one.
    if (!cardQso_ || cardQso_->qsoNo.isNull()) {
        tellNothingMarked();
        return true;
    }
    const std::optional<QString> mark = rule(cardQso_->qslOut);
    QString error;
    if (mark && !remote_.mark(cardQso_->qsoNo, *mark, &error))
        Prompter::instance().message(QStringLiteral("Not able to complete task  ") + error, QString(), QMessageBox::Ok,
                                     QMessageBox::Warning);
    return true;
}

void CardDesignWindow::tellNothingMarked()
{
    Prompter::instance().message(QStringLiteral("The log was not updated: this card is of no stored QSO.") + QChar(13)
                                     + QStringLiteral("Save the QSO, then show its card again to mark it sent."),
                                 QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Information);
}

void CardDesignWindow::PrintInstantQSLCard()
{
    // The printer's own orientation; the dialog once a run.
    if (!printCard(QPageLayout::Portrait, !printerChosen))
        return;
    printerChosen = true;
    const QDate today = Clock::nowLocal().date();
    if (cardQso_ && cardQso_->qsoNo.isNull()) {
        // The card of a QSO being typed: its mark goes into its box, and the
        // operator's save stores it with the QSO. Nothing is written here.
        if (Prompter::instance().message(QStringLiteral("Update Log Database?"), QStringLiteral("PRINTING"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
            return;
        const bool stillTyped = s_.entryAddingNew && s_.entryAddingNew() && s_.entryQso && s_.setEntryQslOut
            && s_.entryQso().callsign == cardQso_->callsign;
        if (stillTyped)
            s_.setEntryQslOut(instantCardSentMark(s_.entryQso().qslOut, today));
        else
            tellNothingMarked();
        return;
    }
    askAndMarkRemote([today](const QString& present) { return std::optional<QString>(instantCardSentMark(present, today)); });
}

void CardDesignWindow::dropBox(QLabel* box, const QPoint& releaseInBox)
{
    const QPoint at = box->mapTo(background_, releaseInBox);
    // A drop outside the card moves nothing.
    if (!background_->rect().contains(at))
        return;
    const int index = box->property(kIndex).toInt();
    const bool isLabel = box->property(kIsLabel).toBool();
    const QPoint place = cardDropPosition(QPoint(twips(at.x()), twips(at.y())), QPoint(twips(grip_.x()), twips(grip_.y())),
                                          QSize(twips(box->width()), twips(box->height())),
                                          QSize(twips(background_->width()), twips(background_->height())));
    QSLdatachanged = true;
    if (isLabel) {
        CardLabel& l = design_.labels[index];
        l.left = place.x();
        l.top = place.y();
    } else if (index > 0) {
        CardPicture& p = design_.pictures[index];
        p.left = place.x();
        p.top = place.y();
    }
    box->move(px(place.x()), px(place.y()));
}

bool CardDesignWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLabel*>(watched);
    if (!box || (box->parentWidget() != background_ && box != background_))
        return QWidget::eventFilter(watched, event);
    const int index = box->property(kIndex).toInt();
    const bool isLabel = box->property(kIsLabel).toBool();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A click on the card makes it the frame's active window (the Toolbox
        // loses the focus), though none of its boxes takes the keyboard.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        // The background covers the card: it is no box to drag.
        if (e->button() == Qt::LeftButton && !instantMode() && box != background_) {
            dragged_ = box;
            grip_ = e->position().toPoint();
            pressAt_ = e->globalPosition().toPoint();
            box->setCursor(Qt::SizeAllCursor);
        }
        return true;
    }
    case QEvent::MouseMove:
        return dragged_ != nullptr;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            if (dragged_ == box) {
                dragged_ = nullptr;
                box->unsetCursor();
                if ((e->globalPosition().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
                    dropBox(box, e->position().toPoint());
            }
            return true;
        }
        if (e->button() == Qt::RightButton) {
            if (instantMode()) {
                if (Prompter::instance().message(QStringLiteral("Do you want to Print this QSL?"), QString(),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                    == QMessageBox::Yes)
                    PrintInstantQSLCard();
            } else if (isLabel) {
                Q_EMIT labelChosen(index);
            } else {
                Q_EMIT pictureChosen(index);
            }
            return true;
        }
        return true;
    }
    case QEvent::ContextMenu:
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void CardDesignWindow::closeEvent(QCloseEvent* event)
{
    // A close asked for while the save question or the save dialog of an
    // earlier one is up waits for that one to finish.
    if (closeRunning_) {
        event->ignore();
        return;
    }
    if (instantMode()) {
        cardDesigner().CardDesignOpen = false;
    } else if (QSLdatachanged) {
        closeRunning_ = true;
        // The window stays until its close finishes (its frame is deleted
        // only after closing()); the guard keeps a stray deletion harmless.
        const QPointer<CardDesignWindow> self(this);
        const QMessageBox::StandardButton answer = Prompter::instance().message(
            QStringLiteral("Current Design is not saved - save now?"), QStringLiteral("SAVE FILE"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
        if (!self)
            return;
        bool stays = answer != QMessageBox::Yes && answer != QMessageBox::No;
        // A design that was not written (dialog cancelled, write refused) stays open, unsaved.
        if (answer == QMessageBox::Yes)
            stays = saveDesign && !saveDesign();
        if (!self)
            return;
        closeRunning_ = false;
        if (stays) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes)
            detachRemote();
    }
    closed_ = true;
    Q_EMIT closing();
    event->accept();
}

} // namespace qv
