#pragma once

// The sections of a player's workspace.
enum class WorkspacePlayerSection { card, diary, readiness, activity, matches, testing, health, documents };
