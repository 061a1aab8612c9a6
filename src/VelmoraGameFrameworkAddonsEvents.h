/*
 * Keeps the event type texts in one place as compile-time constants, so that code announcing an
 * event and code listening for it can share one spelling. There is no state and no order of calls.
 * Several texts do not follow from their constant's name, so refer to the constant instead of
 * rebuilding the text from its name.
 */
#pragma once

// The type texts of the events that the add-ons service and its service modules announce, each on itself.
// None of them carries data. The texts are the system's own, spelling included.
//
// "tavril_active" is shared with the framework's table; TAVRIL_DIACTIVATE here is "tavril_diactive",
// while the framework's constant of the same name is "tavril_diactivate" - two different events.
struct VelmoraGameFrameworkAddonsEvents {
    // The members are static and read through the type, so no object is needed.
    VelmoraGameFrameworkAddonsEvents() = delete;

    // These are pointers to string literals: they stay valid for the whole run, but == between two
    // of them compares addresses, so compare them as std::string or with strcmp.
    static constexpr const char* FACEBOOK_ON_USER_INFO_READY = "on_user_ready";
    static constexpr const char* FACEBOOK_ON_FRINEDS_LIST_READY = "on_friend_list_ready";
    static constexpr const char* NOTIFICATION_NEW_GAMES = "notifications_new_games";
    static constexpr const char* NOTIFICATION_NEW_GAME_VERSION = "notifications_new_game_version";
    // This text is also the start of the two above it, so a listener must match the whole text and
    // not a prefix.
    static constexpr const char* NOTIFICATION = "notifications";
    static constexpr const char* MODULE_MOREGAMES_INITIALIZED = "module_moregames_initialized";
    static constexpr const char* GAMECENTER_LEADERBOARD_VIEW_OPENED = "gamecenter_leaderboard_view_opened";
    // Ends in "close" while its opening partner ends in "opened"; the achievements pair below does
    // the same.
    static constexpr const char* GAMECENTER_LEADERBOARD_VIEW_CLOSED = "gamecenter_leaderboard_view_close";
    static constexpr const char* GAMECENTER_ACHIEVEMENTS_VIEW_OPENED = "gamecenter_achievements_view_opened";
    static constexpr const char* GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED = "gamecenter_achievements_view_close";
    static constexpr const char* GAMECENTER_SCORE_REPORT_SUCCEEDED = "gamecenter_score_report_succeeded";
    static constexpr const char* GAMECENTER_SCORE_REPORT_FAILED = "gamecenter_score_report_failed";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED =
        "gamecenter_achievement_report_succeeded";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_REPORT_FAILED =
        "gamecenter_achievement_report_failed";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED =
        "gamecenter_achievement_reset_succeeded";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_RESET_FAILED = "gamecenter_achievement_reset_failed";
    static constexpr const char* IADS_BEGIN = "iads_begin";
    static constexpr const char* IADS_FINISHED = "iads_finished";
    static constexpr const char* IADS_LOADED = "iads_loaded";
    static constexpr const char* IADS_FAILED = "iads_failed";
    static constexpr const char* IADS_INTERSITIALS_BEGIN = "iads_intersitials_begin";
    static constexpr const char* IADS_INTERSITIALS_FINISHED = "iads_intersitials_finished";
    static constexpr const char* TAVRIL_ACTIVE = "tavril_active";
    static constexpr const char* TAVRIL_DIACTIVATE = "tavril_diactive";
    static constexpr const char* TAVRIL_CONTEXT3D_CREATE = "tavril_context3d_create";
    static constexpr const char* TAVRIL_CONTEXT3D_ERROR = "tavril_context3d_error";
    static constexpr const char* READY = "addons_ready";
    static constexpr const char* INTERSTITIAL_READY = "interstitial_ready";
    static constexpr const char* INTERSTITIAL_ERROR = "interstitial_error";
    // Begins with "iterstitial", so a filter on the prefix "interstitial_" would catch the two
    // texts above but not this one.
    static constexpr const char* INTERSTITIAL_VIEW_CLOSED = "iterstitial_close";
    static constexpr const char* RATEBOX_RATED = "ratebox_rated";
};
