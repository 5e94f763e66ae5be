// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "ui/qt/FrmZandrelWindow.h"

#include "ui/qt/DirectoryListWidget.h"
#include "ui/qt/PackComboBox.h"
#include "ui/qt/PackListModel.h"
#include "ui/qt/QtForms.h"
#include "ui/EventTable.h"
#include "ui/Layout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdint>
#include <limits>
#include <exception>

namespace zandrel::qt {

FrmZandrelWindow::FrmZandrelWindow(QtForms& forms, std::vector<DriveInfo> drives)
    : FormWindow(ui::frmZandrelLayout(), forms)
    , drives_(std::move(drives))
    , directories_(drives_)
    , driveCombo_(Control<QComboBox>("dlbDrive"))
    , directoryWidget_(Control<DirectoryListWidget>("dlbRep"))
    , packCombo_(Control<PackComboBox>("cboPack"))
    , packs_(new PackListModel(packCombo_))
{
    packCombo_->widestText = [this](const QFontMetrics& metrics) { return packs_->WidestTextWidth(metrics); };
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    // The drive list: the user's pick goes through the list, which raises
    // the change event itself, as an assignment by the program does.
    for (const DriveInfo& drive : drives_.Drives())
        driveCombo_->addItem(QString::fromStdString(drive.text));
    ShowCurrentDrive();
    drives_.onRedraw = [this] { ShowCurrentDrive(); };
    drives_.onChange = [this] { forms_.Raise([this] { forms_.zandrelHandlers().dlbDrive_Change(); }); };
    connect(driveCombo_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= drives_.Drives().size())
            return;
        const std::string text = drives_.Drives()[static_cast<std::size_t>(row)].text;
        forms_.Raise([this, text] { drives_.SetDrive(text); });
        ShowCurrentDrive();
    });

    // At start the working directory is opened and highlighted; a folder that
    // cannot be read leaves the list empty.
    try {
        directories_.SetPath(drives_.Drive());
    } catch (const std::exception&) {
    }
    directoryWidget_->Bind(directories_, [this](const std::function<void()>& change) { forms_.Raise(change); });

    // Every typed character goes to the key handler first; nothing else may
    // put text in the field either.
    packCombo_->installEventFilter(this);
    if (QLineEdit* edit = packCombo_->lineEdit()) {
        edit->installEventFilter(this);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
        // A field keeps 32,767 characters by default and cuts the rest
        // silently: a longer name would install nothing.
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    // The closed field shows a long name's start, as it reads, and its
    // tooltip the whole name.
    connect(packCombo_, &QComboBox::currentIndexChanged, this, [this] {
        if (QLineEdit* edit = packCombo_->lineEdit())
            edit->setCursorPosition(0);
        packCombo_->setToolTip(packCombo_->currentText());
    });

    for (const auto& binding : ui::kFrmZandrelEvents) {
        const auto handler = binding.handler;
        if (binding.event == ui::Event::Click)
            connect(Control<QPushButton>(std::string(binding.control).c_str()), &QPushButton::clicked, this,
                    [this, handler] { forms_.Raise([this, handler] { (forms_.zandrelHandlers().*handler)(); }); });
    }
}

FrmZandrelWindow::~FrmZandrelWindow()
{
    drives_.onChange = nullptr;
    drives_.onRedraw = nullptr;
    directories_.onRedraw = nullptr;
}

PackList& FrmZandrelWindow::cboPack()
{
    return *packs_;
}

std::string FrmZandrelWindow::cboPackText() const
{
    return packCombo_->currentText().toStdString();
}

void FrmZandrelWindow::ShowCurrentDrive()
{
    const QSignalBlocker quiet(driveCombo_);
    driveCombo_->setCurrentIndex(drives_.Drives().empty() ? -1 : static_cast<int>(drives_.CurrentIndex()));
}

void FrmZandrelWindow::closeEvent(QCloseEvent* event)
{
    // A window that takes no input cannot be closed either.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    int cancel = 0;
    forms_.Raise([this, &cancel] { forms_.zandrelHandlers().Form_Unload(cancel); });
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
    forms_.MainWindowClosed();
}

// Keys that move the focus or press a button, and keys that type nothing,
// keep their effect; every other key press carries a character, which the
// key handler lets through or cancels (by setting it to 0; a handler that
// set another character would have it cancelled as well, as no field here
// is ever typed into by the program).
bool FrmZandrelWindow::KeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // Pasting types characters too, whichever key asks for it.
    if (event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    std::uint16_t keyAscii = text.at(0).unicode();
    const std::uint16_t typed = keyAscii;
    forms_.Raise([this, &keyAscii] { forms_.zandrelHandlers().cboPack_KeyPress(keyAscii); });
    return keyAscii != typed;
}

bool FrmZandrelWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        // Composed characters are typed characters too: the text goes in
        // only if the handler lets every one of them through.
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (input->commitString().isEmpty())
            return false;
        bool cancelled = false;
        for (const QChar c : input->commitString()) {
            std::uint16_t keyAscii = c.unicode();
            const std::uint16_t typed = keyAscii;
            forms_.Raise([this, &keyAscii] { forms_.zandrelHandlers().cboPack_KeyPress(keyAscii); });
            cancelled = cancelled || keyAscii != typed;
        }
        return cancelled;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
        // X11 pastes the selection with the middle button.
        return watched == packCombo_->lineEdit() && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
        return FormWindow::eventFilter(watched, event);
    }
}

} // namespace zandrel::qt
