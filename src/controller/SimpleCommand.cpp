/*
 * Filters notifications for the derived commands: an exact name match runs execute. The version
 * here throws, so a subclass that is to receive its notification must override it.
 */
#include "controller/SimpleCommand.h"

#include <stdexcept>

#include "controller/ApplicationFacade.h"

SimpleCommand::SimpleCommand(std::weak_ptr<GameArea> receiver, std::string name)
    : notificationName(std::move(name)),
      appFacade(ApplicationFacade::getInstance()),
      receiver_(std::move(receiver)) {}

void SimpleCommand::handleNotification(const INotification& notification) {
    if (notification.getName() == notificationName)
        execute(notification);
}

void SimpleCommand::execute(const INotification&) {
    throw std::logic_error("Abstract method:must be overridden in a subclass");
}
