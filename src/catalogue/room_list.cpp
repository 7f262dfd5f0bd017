// The room list "包厢信息" with its add and edit dialogs.
#include "catalogue/room_list.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue_input.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "core/routines.h"
#include "ledger/rooms.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"

// Shows the rows of ftb in a grid and lets two modal dialogs write to that table. Both dialogs
// share one set of fields: fillFrom turns a stored row into field texts, readFields checks the
// texts and gathers them in a RoomValues, and bindRoom binds that to the insert or the update. The
// dialogs run their SQL themselves and then reload the list through the global roomListWindow,
// which they test for null first. The add dialog stays open for the next room, while the edit
// dialog closes after its save.
QPointer<RoomListWindow> roomListWindow;

namespace {
// The column order matters: prepare assigns the headers by position and hides iid by its index 9.
// A column added in the middle shifts both.
const char* kRoomListSql = "select fjh,fjmc,fjzt,ftlx,edrs,zdje,qxssl,xsfy,yjje,iid from ftb order by iid ";
} // namespace

// ---- room list ----

RoomListWindow::RoomListWindow(QWidget* parent) : CatalogueListWindow("TFormftszr", QStringLiteral("包厢信息"), parent)
{
    connect(addBarButton("spSkinButton2", QStringLiteral("新增包厢")), &QPushButton::clicked, this,
        &RoomListWindow::addRow);
    connect(addBarButton("spSkinButton6", QStringLiteral("修改包厢")), &QPushButton::clicked, this,
        &RoomListWindow::editRow);
    connect(addBarButton("spSkinButton3", QStringLiteral("导出Excel")), &QPushButton::clicked, this,
        &RoomListWindow::exportRows);
    connect(addBarButton("spSkinButton4", QStringLiteral("返回")), &QPushButton::clicked, this,
        &RoomListWindow::closeWindow);
    m_bar->addStretch();
    addGrid("DBGrid1", m_list);
    // Runs last because prepare works on the grid added just above.
    prepare();
}

// The notice goes out on each close event, whether or not a room was edited.
void RoomListWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Rooms may have changed: the room board shows them again.
    notifier().roomStatesChanged();
}

void RoomListWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
    m_list->setStatement(QString::fromUtf8(kRoomListSql), {}, {QStringLiteral("iid")});
    m_list->setHeaders(
        {QStringLiteral("包厢号"), QStringLiteral("名称"), QStringLiteral("状态"), QStringLiteral("包厢类型"),
            QStringLiteral("额定人数"), QStringLiteral("小于指定小时包厢金额"), QStringLiteral("指定小时数"),
            QStringLiteral("超过指定小时后每小时包厢费用"), QStringLiteral("押金或预收包厢费")});
    m_grid->setColumnHidden(9, true);
}

// RoomAddDialog inserts its rooms and reloads this list while it is still open, so nothing has to
// be done after RunModal.
void RoomListWindow::runAddDialog()
{
    RoomAddDialog dialog(this);
    RunModal(&dialog);
}

void RoomListWindow::runEditDialog(qint64 iid)
{
    RoomEditDialog dialog(this);
    // The fields must be filled before the dialog runs, since save later writes all of them back
    // to the row.
    dialog.loadRoom(iid);
    RunModal(&dialog);
}

void RoomListWindow::exportRows()
{
    // An empty list gives no export and no message.
    if (m_list->rowCount() == 0)
        return;
    ExportDBGridToXls(m_grid);
}

// ---- the dialogs' fields ----

RoomDialogBase::RoomDialogBase(const QString& title, const QString& stateLabel, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    m_form = new QFormLayout();
    m_layout->addLayout(m_form);
    auto edit = [this](const char* name) { return MakeEdit(this, name); };
    auto box = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_roomNumberEdit = edit("Edit1");
    LimitToColumn(m_roomNumberEdit, QStringLiteral("ftb"), QStringLiteral("fjh"));
    m_roomNameEdit = edit("Edit2");
    m_stateBox = box("ComboBox1");
    m_stateBox->addItems(RoomStateWords());
    m_roomTypeBox = box("ComboBox2");
    m_ratedGuestsEdit = edit("Edit3");
    m_timedFeeBox = box("ComboBox3");
    m_timedFeeBox->addItems({QStringLiteral("是"), QStringLiteral("否")});
    m_feePerMinuteEdit = edit("Edit4");
    m_depositEdit = edit("Edit5");
    m_hourlyFeeEdit = edit("Edit6");
    m_fixedFeeEdit = edit("egdje");
    m_fixedHoursEdit = edit("ezdxs");
    m_form->addRow(QStringLiteral("包厢编号"), m_roomNumberEdit);
    m_form->addRow(QStringLiteral("包厢名称"), m_roomNameEdit);
    m_form->addRow(stateLabel, m_stateBox);
    m_form->addRow(QStringLiteral("包厢类型"), m_roomTypeBox);
    m_form->addRow(QString(),
        new QLabel(QStringLiteral("提示：如果没有您需要的包厢类型，请到基础数据里的其它参数设置，进行设置"), this));
    m_form->addRow(QStringLiteral("额定人数"), m_ratedGuestsEdit);
    m_form->addRow(QStringLiteral("包厢是否计时收费"), m_timedFeeBox);
    m_form->addRow(QStringLiteral("每分钟包厢费用"), m_feePerMinuteEdit);
    m_form->addRow(QStringLiteral("押金或预收包厢费"), m_depositEdit);
    auto* hoursRow = new QHBoxLayout();
    hoursRow->addWidget(m_hourlyFeeEdit);
    hoursRow->addWidget(new QLabel(QStringLiteral("(超过过15分钟按小时计算)"), this));
    m_form->addRow(QStringLiteral("超过指定小时后每小时包厢费用"), hoursRow);
    m_form->addRow(QStringLiteral("小于指定小时包厢金额"), m_fixedFeeEdit);
    auto* fixedRow = new QHBoxLayout();
    fixedRow->addWidget(m_fixedHoursEdit);
    fixedRow->addWidget(new QLabel(QStringLiteral("(填小时数)"), this));
    m_form->addRow(QStringLiteral("指定小时数"), fixedRow);
    // The two rows are hidden but their fields stay in use. The fee per minute in particular makes
    // a round trip: fillFrom loads bxfy into the hidden field, readFields reads it and bindRoom
    // writes it back, so an edit keeps the stored fee. setRowVisible finds a row by its field, so
    // it has to follow the addRow calls.
    m_form->setRowVisible(m_timedFeeBox, false);
    m_form->setRowVisible(m_feePerMinuteEdit, false);
    FillFromTable(m_roomTypeBox, QStringLiteral("ftlxb"), QStringLiteral("ftlx"));
}

// Works in stages and stops at the first refusal: required fields, defaults for empty numbers,
// texts, then the parsed numbers and the length of the name. After a refusal v may be partly
// filled, so callers must drop it, as both save methods do.
bool RoomDialogBase::readFields(RoomValues& v, const QString& noun)
{
    // The empty flags are computed here, before the loop, and the order of the entries decides
    // which complaint comes first. The noun is put in front of the text: with "餐台" a missing
    // number gives "餐台编号不能为空！".
    const struct {
        QWidget* field;
        bool empty;
        const char* what;
    } required[] = {
        // A number or name of blanks only would store a room nobody can address.
        {m_roomNumberEdit, m_roomNumberEdit->text().trimmed().isEmpty(), "编号不能为空！"},
        {m_roomNameEdit, m_roomNameEdit->text().trimmed().isEmpty(), "名称不能为空！"},
        {m_stateBox, m_stateBox->currentText().isEmpty(), "状态不能为空！"},
        {m_roomTypeBox, m_roomTypeBox->currentText().isEmpty(), "类型不能为空！"},
    };
    for (const auto& r : required) {
        if (r.empty) {
            InfoBox(noun + QString::fromUtf8(r.what));
            r.field->setFocus();
            return false;
        }
    }
    // Defaults are written into the fields themselves, so the user sees what will be stored and
    // the parsers below get a number. The test is for an empty text without trimming, so a field
    // holding blanks goes to the parser as it is.
    if (m_ratedGuestsEdit->text().isEmpty())
        m_ratedGuestsEdit->setText(QStringLiteral("4"));
    for (QLineEdit* e : {m_feePerMinuteEdit, m_depositEdit, m_hourlyFeeEdit, m_fixedFeeEdit, m_fixedHoursEdit})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    v.roomNo = m_roomNumberEdit->text().trimmed();
    // fjmc holds number, space and name together: number "A01" and name "大厅" are stored as "A01
    // 大厅". fillFrom has to undo this.
    v.roomName = v.roomNo + QLatin1Char(' ') + m_roomNameEdit->text().trimmed();
    v.state = m_stateBox->currentText();
    v.roomType = m_roomTypeBox->currentText();
    const struct {
        QLineEdit* edit;
        const char* label;
        Money* target;
    } amounts[] = {
        {m_feePerMinuteEdit, "每分钟包厢费用", &v.roomFee},
        {m_depositEdit, "押金或预收包厢费", &v.deposit},
        {m_hourlyFeeEdit, "超过指定小时后每小时包厢费用", &v.hourlyRate},
        {m_fixedFeeEdit, "小于指定小时包厢金额", &v.minimumCharge},
    };
    if (!ReadGuestsField(m_ratedGuestsEdit->text(), QStringLiteral("额定人数"), &v.capacity)) {
        m_ratedGuestsEdit->setFocus();
        return false;
    }
    // Each amount is parsed straight into its member of v through the target pointer. A new money
    // field needs an entry here and one in the list of zero defaults above, or leaving it empty
    // would hand an empty text to the parser.
    for (const auto& a : amounts) {
        if (!ReadMoneyField(a.edit->text(), QString::fromUtf8(a.label), a.target)) {
            a.edit->setFocus();
            return false;
        }
    }
    if (!ReadNumberField(m_fixedHoursEdit->text(), QStringLiteral("指定小时数"), &v.coveredHours)) {
        m_fixedHoursEdit->setFocus();
        return false;
    }
    // The check is made on the joined text because the number and the space also take up length in
    // fjmc. A name that would fit alone can therefore be refused.
    if (!FitsColumn(QStringLiteral("ftb"), QStringLiteral("fjmc"), v.roomName, QStringLiteral("包厢名称")))
        return false;
    return true;
}

// The reverse of readFields, used both for editing a room and for copying one. A key that is not
// in the map gives an empty text, so an empty map blanks the text fields for number and guests.
void RoomDialogBase::fillFrom(const QVariantMap& room)
{
    m_roomNumberEdit->setText(room.value(QStringLiteral("fjh")).toString());
    // The number in front is taken off here; otherwise readFields would add it a second time on
    // saving and "A01 大厅" would become "A01 A01 大厅".
    m_roomNameEdit->setText(RoomNamePart(room.value(QStringLiteral("fjmc")).toString()));
    SelectText(m_stateBox, room.value(QStringLiteral("fjzt")).toString());
    SelectText(m_roomTypeBox, room.value(QStringLiteral("ftlx")).toString());
    SelectText(
        m_timedFeeBox, room.value(QStringLiteral("sfjf")).toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否"));
    m_ratedGuestsEdit->setText(room.value(QStringLiteral("edrs")).toString());
    m_feePerMinuteEdit->setText(Money::fromVariant(room.value(QStringLiteral("bxfy"))).toShortText());
    m_depositEdit->setText(Money::fromVariant(room.value(QStringLiteral("yjje"))).toShortText());
    m_hourlyFeeEdit->setText(Money::fromVariant(room.value(QStringLiteral("xsfy"))).toShortText());
    m_fixedFeeEdit->setText(Money::fromVariant(room.value(QStringLiteral("zdje"))).toShortText());
    m_fixedHoursEdit->setText(FormatNumber(room.value(QStringLiteral("qxssl")).toDouble()));
}

namespace {
// The last row of the statement counts.
QVariantMap lastRoomRow(const QString& sql, const QVariantMap& params = {})
{
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    // Each pass overwrites row, so a statement ordered by iid ends with the highest iid. Without a
    // result the map stays empty, which copyLastRoom tests for.
    QVariantMap row;
    while (q.next())
        row = q.row();
    return row;
}

// Serves the insert and the update, which name the same fourteen parameters; a column added to one
// statement has to be added to the other and here. sfjf, xybxs, dybxs and xh are constants that
// come from no field of the dialogs.
void bindRoom(Query& q, const RoomValues& v)
{
    q.bind(QStringLiteral("fjh"), v.roomNo);
    q.bind(QStringLiteral("fjmc"), v.roomName);
    q.bind(QStringLiteral("fjzt"), v.state);
    q.bind(QStringLiteral("ftlx"), v.roomType);
    q.bind(QStringLiteral("edrs"), v.capacity);
    q.bind(QStringLiteral("sfjf"), true);
    q.bind(QStringLiteral("xybxs"), 30);
    q.bind(QStringLiteral("dybxs"), 60);
    q.bind(QStringLiteral("bxfy"), v.roomFee);
    q.bind(QStringLiteral("xh"), 1);
    q.bind(QStringLiteral("yjje"), v.deposit);
    q.bind(QStringLiteral("xsfy"), v.hourlyRate);
    q.bind(QStringLiteral("zdje"), v.minimumCharge);
    q.bind(QStringLiteral("qxssl"), v.coveredHours);
}
} // namespace

// ---- add dialog ----

RoomAddDialog::RoomAddDialog(QWidget* parent)
    : RoomDialogBase(QStringLiteral("新增"), QStringLiteral("    状态"), parent)
{
    setObjectName(QStringLiteral("TFormxzft"));
    m_layout->addWidget(
        new QLabel(QStringLiteral("为了方便录入包厢，可以点击“复制上一条记录”按钮，点击后，只要修改"), this));
    m_layout->addWidget(new QLabel(QStringLiteral("餐台编号和名称包厢就可以了！"), this));
    const auto buttons = AddDialogButtonRow(this, m_layout,
        {{"spSkinButton1", QStringLiteral("复制上一条记录")}, {"spSkinButton2", QStringLiteral("保存")},
            {"spSkinButton3", QStringLiteral("返回")}});
    // Saving takes a detour: 保存 calls save, which clicks this hidden button, and its signal runs
    // saveRoom. The button must stay enabled, because click does nothing on a disabled one.
    m_hiddenSaveButton = MakeDialogButton(this, "BitBtn1", QStringLiteral("保存"));
    m_hiddenSaveButton->hide();
    connect(buttons.at(0), &QPushButton::clicked, this, &RoomAddDialog::copyLastRoom);
    connect(buttons.at(1), &QPushButton::clicked, this, &RoomAddDialog::save);
    connect(m_hiddenSaveButton, &QPushButton::clicked, this, &RoomAddDialog::saveRoom);
    EnterMovesTo(m_roomNumberEdit, m_roomNameEdit);
    EnterMovesTo(m_roomNameEdit, m_stateBox);
    EnterMovesTo(m_stateBox, m_roomTypeBox);
    EnterMovesTo(m_roomTypeBox, m_ratedGuestsEdit);
    EnterMovesTo(m_ratedGuestsEdit, m_depositEdit);
    AcceptDigitsOnly(m_ratedGuestsEdit, false);
    for (QLineEdit* e : {m_depositEdit, m_hourlyFeeEdit, m_fixedFeeEdit})
        AcceptDigitsOnly(e, true);
    // Needs all fields in place, and sets the starting values and the focus.
    clearEntries();
}

// No room type is selected, so readFields refuses the room until the user picks one. The state
// starts as free and the hours as 2; an empty guest count becomes 4 when saving.
void RoomAddDialog::clearEntries()
{
    m_roomTypeBox->setCurrentIndex(-1);
    for (QLineEdit* e : {m_roomNumberEdit, m_roomNameEdit, m_ratedGuestsEdit, m_feePerMinuteEdit})
        e->clear();
    SelectText(m_stateBox, RoomStateWord(RoomState::Free));
    SelectText(m_timedFeeBox, QStringLiteral("否"));
    m_fixedHoursEdit->setText(QStringLiteral("2"));
    m_roomNumberEdit->setFocus();
}

void RoomAddDialog::save()
{
    m_hiddenSaveButton->click();
}

void RoomAddDialog::saveRoom()
{
    RoomValues v;
    if (!readFields(v, QStringLiteral("台")))
        return;
    // The number is compared after trimming, so "A01 " counts as a duplicate of "A01". The edit
    // dialog finds its row by fjh, which is why two rooms must not share a number.
    if (Scalar(QStringLiteral("select count(*) as expr1001 from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), v.roomNo}})
            .toInt()
        > 0) {
        InfoBox(QStringLiteral("台号相同不能保存！"));
        return;
    }
    Query q(
        QStringLiteral("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy,xh,yjje,xsfy,zdje,qxssl) "
                       "values(:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:xybxs,:dybxs,:bxfy,:xh,:yjje,:xsfy,:zdje,:qxssl)"));
    bindRoom(q, v);
    q.exec();
    // The new row's id is kept in the global CurIid. The reload then shows the room behind the
    // dialog, and the fields are reset for the next one.
    CurIid = q.lastInsertId();
    if (roomListWindow)
        roomListWindow->reload();
    resetForNext();
}

// Goes further than clearEntries: deposit and hourly fee are emptied too and the fixed fee returns
// to 0, so that no amount of the saved room slips into the next.
void RoomAddDialog::resetForNext()
{
    for (QLineEdit* e :
        {m_roomNumberEdit, m_roomNameEdit, m_ratedGuestsEdit, m_feePerMinuteEdit, m_depositEdit, m_hourlyFeeEdit})
        e->clear();
    SelectText(m_stateBox, RoomStateWord(RoomState::Free));
    m_roomTypeBox->setCurrentIndex(-1);
    SelectText(m_timedFeeBox, QStringLiteral("否"));
    m_fixedFeeEdit->setText(QStringLiteral("0"));
    m_fixedHoursEdit->setText(QStringLiteral("2"));
    m_roomNumberEdit->setFocus();
}

void RoomAddDialog::copyLastRoom()
{
    // The copy includes the room number. It has to be changed before saving, or saveRoom refuses
    // it as a duplicate, hence the focus on that field at the end.
    const QVariantMap last = lastRoomRow(QStringLiteral("select * from ftb order by iid   "));
    if (last.isEmpty()) {
        m_fixedFeeEdit->setText(QStringLiteral("0"));
        m_fixedHoursEdit->setText(QStringLiteral("0"));
    } else {
        fillFrom(last);
    }
    m_roomNumberEdit->setFocus();
}

// ---- edit dialog ----

RoomEditDialog::RoomEditDialog(QWidget* parent)
    : RoomDialogBase(QStringLiteral("修改包厢"), QStringLiteral("包厢状态"), parent)
{
    setObjectName(QStringLiteral("TFormxgft"));
    // The update looks up its row by fjh, so a changed number would miss the room or overwrite
    // another one.
    m_roomNumberEdit->setReadOnly(true);
    const auto buttons = AddDialogButtonRow(
        this, m_layout, {{"spSkinButton2", QStringLiteral("保存")}, {"spSkinButton3", QStringLiteral("返回")}});
    connect(buttons.at(0), &QPushButton::clicked, this, &RoomEditDialog::save);
}

void RoomEditDialog::loadRoom(qint64 iid)
{
    // If no row has this iid, the number field ends up blank and, being read-only, stays so;
    // readFields then refuses to save.
    fillFrom(lastRoomRow(QStringLiteral("select * from ftb where iid= :iid"), {{QStringLiteral("iid"), iid}}));
}

void RoomEditDialog::save()
{
    RoomValues v;
    if (!readFields(v, QStringLiteral("餐台")))
        return;
    Query q(QStringLiteral(
        "update ftb set fjmc= :fjmc,fjzt= :fjzt,ftlx= :ftlx,edrs= :edrs,sfjf= :sfjf,xybxs= :xybxs,"
        "dybxs= :dybxs,bxfy= :bxfy,xh= :xh,yjje= :yjje,xsfy= :xsfy,zdje= :zdje,qxssl= :qxssl where fjh= :fjh "));
    bindRoom(q, v);
    q.exec();
    // The list is refreshed before the message, so the new values are already visible behind it.
    // accept then ends the dialog.
    if (roomListWindow)
        roomListWindow->reload();
    InfoBox(QStringLiteral("修改成功！"));
    accept();
}
