#pragma once
// The shop screen's rewarded video: a watched video grants an amount of a currency.
namespace KeltoKit::Shop {

// Toasts LOCALIZATION_KEY_NO_VIDEO when no ads manager has a video ready for placement 0. Else
// shows it; a video watched to its end adds `award` to currency `currencyIndex`, one skipped
// toasts LOCALIZATION_KEY_VIDEO_NOT_FINISH.
void WatchVideo(int award, int currencyIndex);

}  // namespace KeltoKit::Shop
