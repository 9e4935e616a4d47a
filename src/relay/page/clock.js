// The page's clock for its waits: the three seconds a command's answer may take, the three seconds
// of the desk's silence and the double-tap guard. A clock that is advanced by hand stands in for
// it when one is installed as `window.orvaneClock` before the page's scripts run.

export const clock = window.orvaneClock || {
  now: () => performance.now(),
  after: (ms, callback) => setTimeout(callback, ms),
  cancel: (handle) => clearTimeout(handle),
};
