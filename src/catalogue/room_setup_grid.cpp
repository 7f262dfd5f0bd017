// The room set-up grid "餐台设置": rooms edited in place and created in batches.
#include "catalogue/room_setup_grid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/bound_grid.h"
#include "catalogue/catalogue_input.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/settings.h"
#include "ledger/rooms.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Edits the rooms of ftb in two ways that meet in one grid. Single rows go through the model bound
// to dataModule().rooms: addRow appends one with preset values and saveRow posts it. clearAll and
// createBatch instead run SQL directly on ftb and must reload the model afterwards, or the grid
// would keep showing the old rows. The type box of the batch group also supplies the room type for
// rows added singly.
QPointer<RoomSetupGridWindow> roomSetupGridWindow;

RoomSetupGridWindow::RoomSetupGridWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormftsz"));
    setWindowTitle(QStringLiteral("餐台设置"));
    // The types are read once and used twice, as the word list of the grid's ftlx column and in
    // the batch box. A type added to ftlxb while the window is open does not appear in either.
    const QStringList types = LookupValues(QStringLiteral("ftlxb"), QStringLiteral("ftlx"));
    m_model = new BoundGridModel(dataModule().rooms,
        {{QStringLiteral("xh"), QStringLiteral("序号"), GridColumn::Integer, true, {}},
            {QStringLiteral("fjh"), QStringLiteral("餐台号"), GridColumn::Text, false, {}},
            {QStringLiteral("fjmc"), QStringLiteral("名称"), GridColumn::Text, false, {}},
            {QStringLiteral("fjzt"), QStringLiteral("状态"), GridColumn::Text, false, RoomStateWords()},
            {QStringLiteral("ftlx"), QStringLiteral("餐台类型"), GridColumn::Text, false, types},
            {QStringLiteral("edrs"), QStringLiteral("额定人数"), GridColumn::Integer, false, {}},
            {QStringLiteral("sfjf"), QStringLiteral("是否收费"), GridColumn::Flag, false, {}},
            {QStringLiteral("bxfy"), QStringLiteral("每小时包厢费"), GridColumn::Amount, false, {}}},
        this);
    auto* layout = new QVBoxLayout(this);
    auto* batch = new QGroupBox(QStringLiteral("批量设置桌号"), this);
    auto* batchRow = new QHBoxLayout(batch);
    m_roomTypeBox = new QComboBox(batch);
    m_roomTypeBox->setObjectName(QStringLiteral("ComboBox1"));
    m_letterBox = new QComboBox(batch);
    m_letterBox->setObjectName(QStringLiteral("cb2"));
    m_fromNumberEdit = MakeEdit(batch, "Edit1");
    m_toNumberEdit = MakeEdit(batch, "Edit2");
    NumericKeyFilter::install(m_fromNumberEdit);
    NumericKeyFilter::install(m_toNumberEdit);
    auto* make = MakeButton(batch, "spSkinButton7", QStringLiteral("开始生成"));
    batchRow->addWidget(new QLabel(QStringLiteral("餐台类型"), batch));
    batchRow->addWidget(m_roomTypeBox);
    batchRow->addWidget(new QLabel(QStringLiteral("餐台号字母标识"), batch));
    batchRow->addWidget(m_letterBox);
    batchRow->addWidget(new QLabel(QStringLiteral("餐台号从"), batch));
    batchRow->addWidget(m_fromNumberEdit);
    batchRow->addWidget(new QLabel(QStringLiteral("到"), batch));
    batchRow->addWidget(m_toNumberEdit);
    batchRow->addWidget(make);
    layout->addWidget(batch);

    auto* bar = new QHBoxLayout();
    auto* add = MakeButton(this, "spSkinButton1", QStringLiteral("新增"));
    auto* save = MakeButton(this, "spSkinButton2", QStringLiteral("保存"));
    auto* del = MakeButton(this, "spSkinButton3", QStringLiteral("删除一条"));
    auto* clear = MakeButton(this, "spSkinButton4", QStringLiteral("清空餐台"));
    auto* help = MakeButton(this, "spSkinButton5", QStringLiteral("帮助&H"));
    auto* back = MakeButton(this, "spSkinButton6", QStringLiteral("返回"));
    for (auto* b : {add, save, del, clear, help, back})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);
    m_grid = new BoundGridView(m_model, QStringLiteral("ftb"), this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(m_grid);
    layout->addWidget(new QLabel(
        QStringLiteral("提示：餐台名称规则：是餐台号+空格+名称；如餐台号为A01的餐台，名称为：A01 大厅"), this));
    layout->addWidget(new QLabel(QStringLiteral("注：餐台号不能为中文！"), this));

    connect(add, &QPushButton::clicked, this, &RoomSetupGridWindow::addRow);
    connect(save, &QPushButton::clicked, this, &RoomSetupGridWindow::saveRow);
    connect(del, &QPushButton::clicked, this, &RoomSetupGridWindow::deleteRow);
    connect(clear, &QPushButton::clicked, this, &RoomSetupGridWindow::clearAll);
    connect(make, &QPushButton::clicked, this, &RoomSetupGridWindow::createBatch);
    connect(help, &QPushButton::clicked, this, [] { OpenHelpGuide(help_topic::kRooms); });
    connect(back, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // A row requested from within the grid takes the same path as the 新增 button and so gets the
    // same preset values.
    m_grid->onAppendRequested = [this] { addRow(); };
    m_roomTypeBox->addItems(types);
    QStringList letters;
    // The loop leaves out L, so the box offers 25 letters.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'L')
            letters << QString(QLatin1Char(c));
    m_letterBox->addItems(letters);
    // Has to come after addItems, because a combo box selects its first entry when it is filled
    // and prepare removes that choice from the letter box.
    prepare();
}

void RoomSetupGridWindow::prepare()
{
    move(ChildFormLeft, ChildFormTop);
    // Without any room type the index is -1 and the text empty, which createBatch refuses as
    // incomplete. The letter box is deliberately left at -1 below: no letter means plain numbers.
    m_roomTypeBox->setCurrentIndex(m_roomTypeBox->count() > 0 ? 0 : -1);
    m_letterBox->setCurrentIndex(-1);
    m_fromNumberEdit->clear();
    m_toNumberEdit->clear();
    m_model->reload();
}

// Presets the state, the type, and columns such as xybxs and dybxs that the grid does not show.
// The fee is passed as the raw number of a Money of 20 yuan, not as the figure 20. A negative row
// means that nothing was appended, and the cursor stays put; otherwise it goes to the room number,
// which the user still has to type.
void RoomSetupGridWindow::addRow()
{
    const int row = m_model->appendRow({{QStringLiteral("fjzt"), RoomStateWord(RoomState::Free)},
        {QStringLiteral("ftlx"), m_roomTypeBox->currentText()}, {QStringLiteral("sfjf"), 0},
        {QStringLiteral("xybxs"), 30}, {QStringLiteral("dybxs"), 60},
        {QStringLiteral("bxfy"), qlonglong(Money::fromYuan(20).raw())}});
    if (row >= 0)
        m_grid->goTo(row, QStringLiteral("fjh"));
}

void RoomSetupGridWindow::saveRow()
{
    Guarded([this] { m_model->post(); });
}

void RoomSetupGridWindow::deleteRow()
{
    // The value of fjmc is what identifies the row in the question, with the two texts around it.
    m_grid->deleteCurrentRow(
        QStringLiteral("fjmc"), QStringLiteral("您确定要删除餐台名称为："), QStringLiteral("吗？"));
}

void RoomSetupGridWindow::clearAll()
{
    if (m_model->rowCount() == 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要清除所有桌台数据吗？")))
        return;
    // There is no where clause, so a yes empties the whole table. An empty grid has already
    // returned above without asking.
    Exec(QStringLiteral("delete from ftb "));
    m_model->reload();
}

// All checks come before the first insert, so refused input leaves ftb untouched. Numbers that
// already exist are skipped, not changed: after a batch 1 to 5, a batch 1 to 8 adds 6, 7 and 8.
void RoomSetupGridWindow::createBatch()
{
    const QString fromText = m_fromNumberEdit->text();
    const QString toText = m_toNumberEdit->text();
    const QString type = m_roomTypeBox->currentText();
    if (fromText.isEmpty() || toText.isEmpty() || type.isEmpty()) {
        InfoBox(QStringLiteral("请填写完整的信息！"));
        return;
    }
    bool okFrom = false;
    bool okTo = false;
    // The key filter on the fields does not make this test needless: a text of digits such as
    // 3000000000 is too large for an int and toInt reports failure.
    const int from = fromText.toInt(&okFrom);
    const int to = toText.toInt(&okTo);
    if (!okFrom) {
        InfoBox(QStringLiteral("“餐台号从”不是有效的整数：") + fromText);
        return;
    }
    if (!okTo) {
        InfoBox(QStringLiteral("“到”不是有效的整数：") + toText);
        return;
    }
    // Equal bounds pass and create a single room.
    if (to < from) {
        InfoBox(QStringLiteral("开始房台号不能大于结束房台号！"));
        return;
    }
    const QString letter = m_letterBox->currentText();
    // The length of the typed text counts, leading zeros included: with a letter "00012" is
    // refused although its value is 12. Without a letter there is no such limit.
    if (!letter.isEmpty() && (fromText.size() > 4 || toText.size() > 4)) {
        InfoBox(QStringLiteral("当餐台号有字母标识时,餐台号数字最长为4位"));
        return;
    }
    Query exists(QStringLiteral("select count(*) as expr1000, max(xh) as expr1001 from ftb  where fjh= :fjh "));
    Query ins(QStringLiteral("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy,xh) "
                             "values(:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:xybxs,:dybxs,:bxfy,:xh)"));
    for (int n = from; n <= to; ++n) {
        // With a letter, the width of the from text sets the padding: letter B with "08" to "11"
        // gives B08, B09, B10, B11, while "8" to "11" gives B8, B9, B10, B11. The width is a
        // minimum, so longer numbers are not cut. Without a letter leading zeros are lost, and
        // "08" becomes 8.
        const QString roomNo = letter.isEmpty()
            ? QString::number(n)
            : letter + QStringLiteral("%1").arg(n, int(fromText.size()), 10, QLatin1Char('0'));
        exists.bind(QStringLiteral("fjh"), roomNo);
        exists.exec();
        // An aggregate without group by returns exactly one row, even when no room matches, so the
        // result of next needs no test.
        exists.next();
        if (exists.toInt(QStringLiteral("expr1000")) > 0)
            continue;
        const int serial = exists.toInt(QStringLiteral("expr1001")) + 1;
        ins.bind(QStringLiteral("fjh"), roomNo);
        // The name follows the rule shown under the grid, with the room type standing in as the
        // name: room A01 of type 大厅 is called "A01 大厅".
        ins.bind(QStringLiteral("fjmc"), roomNo + QLatin1Char(' ') + type);
        ins.bind(QStringLiteral("fjzt"), RoomStateWord(RoomState::Free));
        ins.bind(QStringLiteral("ftlx"), type);
        // The batch has presets of its own: 8 guests, and a fee of 6 yuan where addRow sets 20.
        ins.bind(QStringLiteral("edrs"), 8);
        ins.bind(QStringLiteral("sfjf"), false);
        ins.bind(QStringLiteral("xybxs"), 30);
        ins.bind(QStringLiteral("dybxs"), 60);
        ins.bind(QStringLiteral("bxfy"), Money::fromYuan(6));
        ins.bind(QStringLiteral("xh"), serial);
        ins.exec();
    }
    m_model->reload();
    InfoBox(QStringLiteral("设置成功！"));
}
