#pragma once

#include "online/uploads/UploadTypes.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

namespace qv {

// The entry window's message line lblinfo: caption, colour (black or red) and
// visibility. The state is kept here and copied to the label whenever the entry
// window has one, so the uploads work the same with or without a window.
class MessageLine {
public:
    explicit MessageLine(std::function<QLabel*()> label = {});

    void setCaption(const QString& text);
    void setRed(bool red);
    void setVisible(bool visible);
    // What a reply reader decided.
    void apply(const UploadOutcome& o);

    QString caption() const { return caption_; }
    bool red() const { return red_; }
    bool visible() const { return visible_; }

private:
    void copyToLabel();

    std::function<QLabel*()> label_;
    QString caption_ = QStringLiteral("eQSL Confirm");
    bool red_ = false;
    bool visible_ = false;
};

} // namespace qv
