// For Orvane's end-to-end tests only. A headless Shell ends its start-up in
// the overview, which holds keyboard focus (its search entry takes the keys
// typed), and refuses Eval since GNOME 41: the tests need both changed to
// bring windows to the front as a person would with the mouse. The Shell's
// input sources are published as `orvaneTestKeyboard` for Eval, the same
// way in both forms of this helper (45+ has no `imports.ui`).
/* exported init */

const Main = imports.ui.main;
const Keyboard = imports.ui.status.keyboard;

class TestHelper {
    enable() {
        global.context.unsafe_mode = true;
        globalThis.orvaneTestKeyboard = Keyboard;
        if (Main.layoutManager._startingUp)
            this._startup = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
    }

    disable() {
        if (this._startup)
            Main.layoutManager.disconnect(this._startup);
        this._startup = 0;
        delete globalThis.orvaneTestKeyboard;
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new TestHelper();
}
