#pragma once

#include <memory>
#include <string>

#include "controller/ICommand.h"

class ApplicationFacade;
class GameArea;

// The base of the bus's commands: a command receives every notification and runs execute only for its
// own name. Each command keeps the play field it acts on as a weak reference (the play field may go
// first) and does nothing once it has gone.
class SimpleCommand : public ICommand {
  public:
    SimpleCommand(std::weak_ptr<GameArea> receiver, std::string notificationName);

    // Runs execute when, and only when, the notification's name equals the command's.
    void handleNotification(const INotification& notification) final;
    unsigned hearing() const final {
        return notificationName == INotification::TICK_TIMER ? HEARS_TICKS : HEARS_OTHERS;
    }
    // Throws std::logic_error "Abstract method:must be overridden in a subclass".
    void execute(const INotification& notification) override;

    const std::string& name() const { return notificationName; }

  protected:
    std::shared_ptr<GameArea> gameArea() const { return receiver_.lock(); }

    std::string notificationName;
    ApplicationFacade& appFacade;

  private:
    std::weak_ptr<GameArea> receiver_;
};
