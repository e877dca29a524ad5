// For Orvane's end-to-end tests only. A headless Shell ends its start-up in
// the overview, which holds keyboard focus (its search entry takes the keys
// typed), and refuses Eval since GNOME 41: the tests need both changed to
// bring windows to the front as a person would with the mouse.
/* exported init */

const Main = imports.ui.main;

class TestHelper {
    enable() {
        global.context.unsafe_mode = true;
        if (Main.layoutManager._startingUp)
            this._startup = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
    }

    disable() {
        if (this._startup)
            Main.layoutManager.disconnect(this._startup);
        this._startup = 0;
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new TestHelper();
}
