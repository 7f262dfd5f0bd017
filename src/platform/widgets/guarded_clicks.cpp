/*
 * Connects a button to a handler that the connection owns and runs inside Guarded() on clicks.
 */
#include "platform/widgets/guarded_clicks.h"

#include <QAbstractButton>

#include "platform/widgets/prompts.h"

void OnClickGuarded(QAbstractButton* button, QObject* context, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [handler = std::move(handler)] { Guarded(handler); });
}
