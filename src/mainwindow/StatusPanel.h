#pragma once

#include <QLabel>

namespace qv {

// A panel of the frame's status bar: a text too long for the panel ends in
// "…" and the whole text is its tool tip (else the panel's own tip). text()
// is the whole text.
class StatusPanel : public QLabel {
public:
    StatusPanel(const QString& tip, QWidget* parent);

    void setPanelText(const QString& text);

    // The text as the panel shows it.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTip();

    QString tip_;
};

} // namespace qv
